/*
 * Resolves a light reference's GUID to a path or file name anew on each call, storing no result.
 */
#include "resources/refs/object_light_ref.h"

#include <filesystem>

#include "resources/refs/asset_guid_cache.h"

namespace qv {

std::optional<std::string> ObjectLightRef::assetPath() const {
  if (_guid.empty()) return std::nullopt;
  return AssetGuidCache::GuidToPath(_guid);
}

std::optional<std::string> ObjectLightRef::fileNameWithoutExtension() const {
  std::optional<std::string> path = assetPath();
  if (!path) return std::nullopt;
  // For example, "ui/main.prefab" gives "main".
  return std::filesystem::path(*path).stem().string();
}

}  // namespace qv
