/*
 * Turns a stored GUID into a live script object: GUID to path, path to plugin and file, file to
 * class, class to instance. Each step needs the one before it, and the first failure ends the
 * chain.
 */
#include "lua/components/lua_script.h"

#include <fmt/format.h>

#include <optional>

#include "engine/core/gameobject.h"
#include "lua/lua_reference_cache.h"
#include "services/logging/qv_debug.h"

namespace qv {

void LuaScript::Awake() {
  const std::optional<std::string> path = LuaReferenceCache::GUIDToPath(guid);
  if (!path) return;  // the cache has logged why
  std::string plugin;
  std::string file;
  LuaManager::ExtractFullpath(*path, plugin, file);
  // Empty when the walk up the path ran out of folders without meeting a known plugin.
  if (plugin.empty()) {
    QVDebug::LogError(fmt::format("LuaScript: {0} lies in no plugin", *path));
    return;
  }
  // Must precede the look-up, which only reads what the plugin's table already holds.
  LuaManager::UseFile(plugin, file);
  const engine::LuaTable scriptClass = LuaManager::FindLuaVar(plugin, file).AsTable();
  if (!scriptClass) {
    QVDebug::LogError(fmt::format("Can not find lua class in plugin = {0},class = {1}", plugin, file));
    return;
  }
  const std::optional<engine::LuaFunction> make = scriptClass.Get<engine::LuaFunction>("new");
  if (!make || !*make) {
    QVDebug::LogError(fmt::format("LuaScript: lua class {0} of plugin {1} has no function \"new\"", file, plugin));
    return;
  }
  const std::optional<engine::LuaTable> instance = make->Call<engine::LuaTable>();
  if (!instance || !*instance) {
    QVDebug::LogError(fmt::format("LuaScript: \"new\" of lua class {0} of plugin {1} made no table", file, plugin));
    return;
  }
  // Set before binding, because the bind may call the script's Awake and OnEnable at once.
  instance->Set("gameObject", gameObject());
  instance->Set("transform", transform());
  __BindLuaTable(*instance);
}

}  // namespace qv
