/*
 * Checks the references between the assets of one bundle: atlases must read with the textures they
 * name, and skeletons with their atlases. CheckSkeletons walks the list and looks paths up in that
 * same list through Find. It expects assets that passed CheckAsset, because it reads members of
 * the parsed documents without testing that they are objects.
 */
#include "tools/content/skeleton_checks.h"

#include <nlohmann/json.hpp>
#include <optional>

#include "engine/assets/texture2d.h"
#include "engine/skeleton/atlas.h"
#include "engine/skeleton/skeleton_json.h"

namespace qvcontent {

namespace {

using Json = nlohmann::json;

const engine::BundleAssetSource* Find(const std::vector<engine::BundleAssetSource>& assets, const std::string& path) {
  const std::string key = engine::AssetPathKey(path);
  for (const auto& a : assets)
    if (engine::AssetPathKey(a.path) == key) return &a;
  return nullptr;
}

Json Parse(const engine::BundleAssetSource& asset) {
  return Json::parse(asset.bytes.begin(), asset.bytes.end(), nullptr, false);
}

std::optional<engine::Atlas> ReadAtlas(const std::vector<engine::BundleAssetSource>& assets,
                                       const engine::BundleAssetSource& atlas, std::string& error) {
  // Gives the atlas parser a texture's real dimensions by decoding it; false when the list has no
  // such texture or the image does not load.
  auto size = [&assets](const std::string& path, int& w, int& h) {
    const engine::BundleAssetSource* texture = Find(assets, path);
    if (texture == nullptr || texture->kind != "texture") return false;
    engine::Texture2D probe("", 0, 0);
    std::string ignored;
    if (!probe.LoadImage(texture->bytes, ignored)) return false;
    w = probe.width();
    h = probe.height();
    return true;
  };
  std::optional<engine::Atlas> read = engine::Atlas::Parse(Parse(atlas), size, error);
  if (!read) error = atlas.path + ": " + error;
  return read;
}

}  // namespace

bool CheckSkeletons(const std::vector<engine::BundleAssetSource>& assets, std::string& error) {
  for (const auto& asset : assets) {
    // Covers atlases that no skeleton names; those that are named get read again below.
    if (asset.kind == "atlas" && !ReadAtlas(assets, asset, error)) return false;
    if (asset.kind != "skeleton") continue;
    const Json doc = Parse(asset);
    std::vector<engine::Atlas> atlases;
    for (const Json& path : doc.value("atlases", Json::array())) {
      const engine::BundleAssetSource* atlas = path.is_string() ? Find(assets, path.get<std::string>()) : nullptr;
      if (atlas == nullptr || atlas->kind != "atlas") {
        error = asset.path + ": atlas " + path.dump() + " is not in the bundle";
        return false;
      }
      std::optional<engine::Atlas> read = ReadAtlas(assets, *atlas, error);
      if (!read) return false;
      atlases.push_back(std::move(*read));
    }
    // Collected only once atlases is complete: adding to that vector can move its elements and
    // leave earlier pointers dangling.
    std::vector<const engine::Atlas*> pointers;
    for (const engine::Atlas& a : atlases) pointers.push_back(&a);
    const Json scale = doc.value("scale", Json(1.0));
    // The number test comes first because get<float> throws on other types; error is not set in
    // that case, hence the choice of text below.
    if (!scale.is_number() || !engine::ParseSkeletonData(doc["skeleton"], pointers, scale.get<float>(), error)) {
      error = asset.path + ": " + (scale.is_number() ? error : "\"scale\" is not a number");
      return false;
    }
  }
  return true;
}

}  // namespace qvcontent
