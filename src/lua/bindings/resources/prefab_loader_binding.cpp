// PrefabLoader: the template loader component. `loadType` reads and writes as the integer of
// its PrefabLoadType; the pool hook is write-only.
#include "engine/luart/lua_class.h"
#include "lua/bindings/delegation/lua_delegation.h"
#include "lua/bindings/resources/resources_bindings.h"
#include "resources/prefab/prefab_loader.h"

namespace qv {

void Lua_PrefabLoader::reg(lua_State* L) {
  engine::LuaClass<PrefabLoader>(L, "PrefabLoader")
      .Base<engine::Behaviour>()
      .StaticProperty<nullptr, &LuaCallbackSlotSetter<&PrefabLoader::GamePoolLoader>>("GamePoolLoader")
      .Method<&PrefabLoader::LoadPrefab>("LoadPrefab")
      .Method<&PrefabLoader::Load>("Load")
      .Method<&PrefabLoader::SetPrefabLoadListener>("SetPrefabLoadListener")
      .Method<&PrefabLoader::SetRunningActive>("SetRunningActive")
      .Method<&PrefabLoader::GetRunningPrefab>("GetRunningPrefab")
      .Field<&PrefabLoader::prefab>("prefab")
      .Field<&PrefabLoader::objName>("objName")
      .Field<&PrefabLoader::loadType>("loadType");
}

}  // namespace qv
