// The GUID cache: a data asset, built into the application as the resource "guidCache", that
// maps asset GUIDs to the asset paths under which the resource loader finds them, so that a
// serialised light reference can name an asset by its GUID. The asset registers itself as the
// cache of the current engine when it is loaded; a later-loaded copy replaces an earlier one.
// Main thread only.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/resources.h"

namespace qv {

class AssetGuidCache final : public engine::DataAsset {
 public:
  // One stored entry.
  struct Pair {
    std::string guid;
    std::string path;
  };

  // The built-in resource the cache is read from.
  static constexpr std::string_view kResourceName = "guidCache";

  // The registered cache. When none is registered, loads and registers the built-in one, and
  // still fails this call with "AssetGuidCache should be loaded first" (std::runtime_error):
  // the cache is meant to be loaded at start-up, before the first GUID is resolved.
  static AssetGuidCache* Singleton();
  // The path stored for `guid` in the registered cache, or none; fails as Singleton does.
  static std::optional<std::string> GuidToPath(std::string_view guid);

  bool Contains(std::string_view guid) const { return _cacheMap.find(guid) != _cacheMap.end(); }
  // Adds an entry to the working map; a GUID already present fails (std::invalid_argument).
  void Add(const std::string& guid, const std::string& path);
  void Remove(std::string_view guid);
  // The stored list as of the last load or save.
  const std::vector<Pair>& pairs() const { return _caches; }

 protected:
  void Read(const nlohmann::json& document) override;
  void Write(nlohmann::json& document) const override;
  // Rebuilds the map from the list and registers the cache. A GUID listed twice keeps its first
  // path and fails the load afterwards, so that the other entries are not lost.
  void OnAfterLoad() override;
  // Rebuilds the list from the map, in map order.
  void OnBeforeSave() override;

 private:
  std::vector<Pair> _caches;
  std::map<std::string, std::string, std::less<>> _cacheMap;
};

}  // namespace qv
