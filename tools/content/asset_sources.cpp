#include "tools/content/asset_sources.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/assets/texture2d.h"
#include "engine/ui/text/fonts/font.h"

namespace qvcontent {

namespace fs = std::filesystem;

std::string KindOfFile(std::string_view path) {
  std::string ext = engine::AssetPathKey(fs::path(path).extension().string());
  if (ext == ".png" || ext == ".jpg" || ext == ".jpeg") return "texture";
  if (ext == ".ttf" || ext == ".otf") return "font";
  if (ext == ".prefab") return "template";
  if (ext == ".asset") return "data";
  return "text";
}

engine::BundleAssetSource MakeAsset(std::string path, std::vector<uint8_t> bytes) {
  engine::BundleAssetSource asset;
  asset.name = fs::path(path).stem().string();
  asset.kind = KindOfFile(path);
  asset.path = std::move(path);
  asset.bytes = std::move(bytes);
  return asset;
}

bool CollectFolder(const fs::path& sourceRoot, std::string_view folder, std::vector<engine::BundleAssetSource>& out,
                   std::string& error) {
  const fs::path dir = sourceRoot / folder;
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) {
    error = "no source folder " + dir.string();
    return false;
  }
  std::vector<fs::path> files;
  for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
    if (it->is_regular_file(ec)) files.push_back(it->path());
  if (ec) {
    error = "cannot list " + dir.string() + ": " + ec.message();
    return false;
  }
  std::sort(files.begin(), files.end());
  for (const fs::path& file : files) {
    std::ifstream in(file, std::ios::binary);
    std::vector<uint8_t> bytes;
    if (in) bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (!in || in.bad()) {
      error = "cannot read " + file.string();
      return false;
    }
    out.push_back(MakeAsset(fs::relative(file, sourceRoot).generic_string(), std::move(bytes)));
  }
  return true;
}

bool CheckAsset(const engine::BundleAssetSource& asset, std::string& error) {
  if (asset.kind == "template" || asset.kind == "data" || asset.kind == "sprite") {
    auto doc = nlohmann::json::parse(asset.bytes.begin(), asset.bytes.end(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
      error = asset.path + ": not a JSON object";
      return false;
    }
  } else if (asset.kind == "font") {
    const engine::Font probe("", asset.bytes);
    if (!probe.ok()) {
      error = asset.path + ": " + probe.error();
      return false;
    }
  } else if (asset.kind == "texture") {
    engine::Texture2D probe("", 0, 0);
    if (!probe.LoadImage(asset.bytes, error)) {
      error = asset.path + ": " + error;
      return false;
    }
  }
  return true;
}

}  // namespace qvcontent
