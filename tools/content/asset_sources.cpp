/*
 * Turns the files of a source tree into bundle assets and tests that they decode. ListFolder finds
 * the files and gives them their asset paths, ReadAsset loads one of them through MakeAsset, which
 * picks the kind, and CheckAsset then branches on that kind. The functions share no state;
 * failures come back as false with a text in error.
 */
#include "tools/content/asset_sources.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/assets/texture2d.h"
#include "engine/media/media_assets.h"
#include "engine/media/video_clip.h"
#include "engine/ui/text/fonts/font.h"

namespace qvcontent {

namespace fs = std::filesystem;

std::string JsonErrorText(const nlohmann::json::parse_error& e) {
  // nlohmann's text is "[json.exception.parse_error.101] parse error at line L, column C: ...".
  std::string what = e.what();
  // Erases the bracketed id together with the "] " that closes it: in the form above the bracket
  // closes at index 31, so 33 characters go. A text without "] " is returned whole.
  if (const size_t start = what.find("] "); start != std::string::npos) what.erase(0, start + 2);
  return what;
}

std::string KindOfFile(std::string_view path) {
  // The extension goes through the same key function as asset paths, so letter case does not
  // change the kind. A file without an extension ends up as "text".
  std::string ext = engine::AssetPathKey(fs::path(path).extension().string());
  if (ext == ".png" || ext == ".jpg" || ext == ".jpeg") return "texture";
  if (ext == ".ttf" || ext == ".otf") return "font";
  if (ext == ".prefab") return "template";
  if (ext == ".asset") return "data";
  if (ext == ".wav") return "audio";
  if (ext == ".video") return "video";
  if (ext == ".atlas") return "atlas";
  return "text";
}

engine::BundleAssetSource MakeAsset(std::string path, std::vector<uint8_t> bytes) {
  engine::BundleAssetSource asset;
  asset.name = fs::path(path).stem().string();
  asset.kind = KindOfFile(path);
  if (asset.kind == "data") {
    // This parse does not throw: broken JSON gives a discarded value, which is no object, so the
    // asset stays "data" and CheckAsset reports the syntax error.
    const auto doc = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
    if (doc.is_object() && doc.contains("skeleton") && doc["skeleton"].is_object()) asset.kind = "skeleton";
  }
  // Moved last, because the name and the kind are read from path above.
  asset.path = std::move(path);
  asset.bytes = std::move(bytes);
  return asset;
}

bool ListFolder(const fs::path& sourceRoot, std::string_view folder, std::vector<SourceFile>& out, std::string& error) {
  const fs::path dir = sourceRoot / folder;
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) {
    error = "no source folder " + dir.string();
    return false;
  }
  // A failed step ends the loop with ec still set, which the test below turns into an error.
  for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
    if (it->is_regular_file(ec)) out.push_back({it->path(), fs::relative(it->path(), sourceRoot).generic_string()});
  if (ec) {
    error = "cannot list " + dir.string() + ": " + ec.message();
    return false;
  }
  // Directory iteration has no fixed order, so sorting makes the result repeatable. The whole of
  // out is sorted, including entries it held before the call.
  std::sort(out.begin(), out.end(), [](const SourceFile& a, const SourceFile& b) {
    return engine::AssetPathKey(a.assetPath) < engine::AssetPathKey(b.assetPath);
  });
  return true;
}

bool ReadAsset(const SourceFile& source, engine::BundleAssetSource& out, std::string& error) {
  std::ifstream in(source.file, std::ios::binary);
  std::vector<uint8_t> bytes;
  if (in) bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  // A file that did not open leaves the stream failed; an empty file is no error and gives no
  // bytes.
  if (!in || in.bad()) {
    error = "cannot read " + source.file.string();
    return false;
  }
  out = MakeAsset(source.assetPath, std::move(bytes));
  // Clips keep what their header says, not their samples: the engine plays no sound.
  if (out.kind == "audio") {
    std::vector<uint8_t> payload;
    if (!engine::PackWavClip(out.bytes, payload, error)) {
      error = source.assetPath + ": " + error;
      return false;
    }
    out.bytes = std::move(payload);
  }
  return true;
}

// Kinds without a branch here, such as "text" and "audio", pass unchecked; for WAV files it is
// PackWavClip in ReadAsset that refuses bad input.
bool CheckAsset(const engine::BundleAssetSource& asset, std::string& error) {
  if (asset.kind == "template" || asset.kind == "data" || asset.kind == "sprite" || asset.kind == "atlas" ||
      asset.kind == "skeleton") {
    nlohmann::json doc;
    try {
      doc = nlohmann::json::parse(asset.bytes.begin(), asset.bytes.end());
    } catch (const nlohmann::json::parse_error& e) {
      error = asset.path + ": " + JsonErrorText(e);
      return false;
    }
    if (!doc.is_object()) {
      error = asset.path + ": not a JSON object";
      return false;
    }
  } else if (asset.kind == "video") {
    engine::VideoClipInfo info;
    if (!engine::VideoClip::ReadInfo(nlohmann::json::parse(asset.bytes.begin(), asset.bytes.end(), nullptr, false),
                                     info, error)) {
      error = asset.path + ": " + error;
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
