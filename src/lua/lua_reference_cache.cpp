/*
 * Translates script GUIDs to asset paths through a table that is parsed from a JSON asset on first
 * use. The table lives in a module of the current engine, so separate engines do not share it.
 * GUIDToPath goes through dict, which stores only a table that parsed completely; the script
 * bundles must be loaded before the first successful lookup.
 */
#include "lua/lua_reference_cache.h"

#include <nlohmann/json.hpp>

#include "engine/assets/text_asset.h"
#include "engine/core/engine.h"
#include "resources/game_res_loader.h"
#include "services/logging/qv_debug.h"

namespace qv {

namespace {

constexpr std::string_view kTag = "LuaReferenceCache";

// The table once loaded, per engine: it comes from that engine's script bundles.
struct LoadedTable {
  explicit LoadedTable(engine::Engine&) {}
  std::optional<LuaReferenceCache::Map> map;
};

std::optional<LuaReferenceCache::Map>& LoadedMap() { return engine::Engine::Current().Module<LoadedTable>().map; }

// Parses the table; none when it is not a JSON object of texts.
std::optional<LuaReferenceCache::Map> ParseTable(std::string_view text) {
  // With exceptions off, malformed text yields a discarded value, which is no object and so fails
  // the next test too.
  const nlohmann::json json = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (!json.is_object()) return std::nullopt;
  LuaReferenceCache::Map map;
  for (const auto& [guid, path] : json.items()) {
    // One value that is not text rejects the whole table, so a partly filled map is never kept.
    if (!path.is_string()) return std::nullopt;
    map.emplace(guid, path.get<std::string>());
  }
  return map;
}

}  // namespace

const LuaReferenceCache::Map* LuaReferenceCache::dict() {
  std::optional<Map>& loaded = LoadedMap();
  // An empty JSON object also counts as loaded. Once set, the map is not replaced here, so
  // pointers handed out earlier stay valid.
  if (loaded) return &*loaded;
  const auto* asset = GameResLoader::INSTANCE()->LoadRes<engine::TextAsset>(kRefCacheAsset);
  if (!asset) {
    QVDebug::LogError("cannot load " + std::string(kRefCacheAsset), kTag);
    return nullptr;
  }
  loaded = ParseTable(asset->text());
  if (!loaded) {
    QVDebug::LogError(std::string(kRefCacheAsset) + " is not a JSON object of texts", kTag);
    return nullptr;
  }
  return &*loaded;
}

std::optional<std::string> LuaReferenceCache::GUIDToPath(std::string_view guid) {
  const Map* map = dict();
  if (!map) return std::nullopt;
  // The map's transparent comparison lets the view be looked up without building a string.
  const auto it = map->find(guid);
  if (it == map->end()) {
    QVDebug::LogError("no script recorded for GUID " + std::string(guid), kTag);
    return std::nullopt;
  }
  return it->second;
}

}  // namespace qv
