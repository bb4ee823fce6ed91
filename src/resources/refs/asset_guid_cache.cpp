/*
 * Resolves asset GUIDs to paths through a map that is rebuilt from a stored list. Read fills the
 * list, then OnAfterLoad turns it into the map and registers the asset; look-ups, Add and Remove
 * work on the map alone. OnBeforeSave copies the map back into the list that Write emits, so the
 * hooks must run in that order around loading and saving.
 */
#include "resources/refs/asset_guid_cache.h"

#include <stdexcept>

#include "engine/core/engine.h"

namespace qv {

namespace {

// The registered cache of one engine.
struct GuidCacheSlot {
  explicit GuidCacheSlot(engine::Engine&) {}
  engine::Ref<AssetGuidCache> singleton;
};

engine::Ref<AssetGuidCache>& Registered() { return engine::Engine::Current().Module<GuidCacheSlot>().singleton; }

}  // namespace

AssetGuidCache* AssetGuidCache::Singleton() {
  if (AssetGuidCache* live = Registered().get()) return live;
  // Already loaded copies are handed back without a new load, so register the result here too.
  if (AssetGuidCache* loaded = engine::Resources::Load<AssetGuidCache>(kResourceName)) Registered() = loaded;
  throw std::runtime_error("AssetGuidCache should be loaded first");
}

std::optional<std::string> AssetGuidCache::GuidToPath(std::string_view guid) {
  const AssetGuidCache* cache = Singleton();
  auto found = cache->_cacheMap.find(guid);
  if (found == cache->_cacheMap.end()) return std::nullopt;
  return found->second;
}

void AssetGuidCache::Add(const std::string& guid, const std::string& path) {
  // A failed emplace leaves the existing entry untouched, so a rejected Add changes nothing.
  if (!_cacheMap.emplace(guid, path).second) throw std::invalid_argument("AssetGuidCache already holds GUID " + guid);
}

void AssetGuidCache::Remove(std::string_view guid) {
  if (auto found = _cacheMap.find(guid); found != _cacheMap.end()) _cacheMap.erase(found);
}

void AssetGuidCache::Read(const nlohmann::json& document) {
  std::vector<Pair> pairs;
  if (auto list = document.find("_caches"); list != document.end()) {
    for (const nlohmann::json& entry : list->get_ref<const nlohmann::json::array_t&>())
      pairs.push_back({entry.at("guid").get<std::string>(), entry.at("path").get<std::string>()});
  }
  // Assigned only once the whole list has parsed: an entry lacking "guid" or "path" throws
  // earlier, and the previous list stays.
  _caches = std::move(pairs);
}

void AssetGuidCache::Write(nlohmann::json& document) const {
  nlohmann::json list = nlohmann::json::array();
  for (const Pair& pair : _caches) list.push_back({{"guid", pair.guid}, {"path", pair.path}});
  document["_caches"] = std::move(list);
}

void AssetGuidCache::OnAfterLoad() {
  _cacheMap.clear();
  const Pair* firstDuplicate = nullptr;
  size_t duplicates = 0;
  for (const Pair& pair : _caches) {
    if (_cacheMap.emplace(pair.guid, pair.path).second) continue;
    if (firstDuplicate == nullptr) firstDuplicate = &pair;
    ++duplicates;
  }
  // Done before the duplicate check below can throw, so the exception does not prevent the
  // registration.
  Registered() = this;
  if (firstDuplicate != nullptr) {
    std::string message = "AssetGuidCache lists GUID " + firstDuplicate->guid + " twice";
    // One GUID listed three times gives duplicates = 2, so the message names it and adds "1 more".
    if (duplicates > 1) message += " (and " + std::to_string(duplicates - 1) + " more duplicates)";
    throw std::invalid_argument(message + "; the first path is kept");
  }
}

void AssetGuidCache::OnBeforeSave() {
  _caches.clear();
  _caches.reserve(_cacheMap.size());
  for (const auto& [guid, path] : _cacheMap) _caches.push_back({guid, path});
}

}  // namespace qv
