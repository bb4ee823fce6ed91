/*
 * Binds LuaManager and four of its fields to string names in the type registry.
 */
#include "lua/register_types.h"

#include "engine/core/reflection.h"
#include "lua/lua_manager.h"

namespace qv {

void RegisterLuaTypes() {
  // Renaming a C++ member leaves its registered string unchanged.
  engine::TypeRegistry::Register<LuaManager>("LuaManager")
      .Field("mode", &LuaManager::mode)
      .Field("pluginSearchPathInEditor", &LuaManager::pluginSearchPathInEditor)
      .Field("autoBoot", &LuaManager::autoBoot)
      .Field("autoBootPlugin", &LuaManager::autoBootPlugin);
}

}  // namespace qv
