// GameObjectPoolContainer: keeps pooled instances of one template as children. Scripts read its
// instance list as an array (a copy, without destroyed entries) and may assign one.
#include "engine/luart/lua_class.h"
#include "lua/bindings/delegation/lua_delegation.h"
#include "lua/bindings/resources/resources_bindings.h"
#include "lua/bindings/services/lua_values.h"
#include "resources/pools/game_object_pool_container.h"
#include "resources/pools/pool_game_object.h"

namespace qv {

namespace {

using PoolObjects = lua_values::LuaArray<PoolGameObject*>;

// Resolves each stored reference and keeps the live ones, so the array can be shorter than the
// host list and its positions may differ: with three entries of which the second is destroyed, the
// script sees two, and the third entry is at index 2.
PoolObjects GetPoolObjectList(GameObjectPoolContainer& self) {
  PoolObjects list;
  list.items.reserve(self.poolObjectList.size());
  for (const engine::Ref<PoolGameObject>& instance : self.poolObjectList)
    if (PoolGameObject* live = instance.get()) list.items.push_back(live);
  return list;
}

// Replaces the whole list and skips null entries. Changing the array a script has read does not
// alter the container; it must be assigned back, which also drops entries that were already
// destroyed. Only poolObjectList is written here, so the separate count field keeps its value.
void SetPoolObjectList(GameObjectPoolContainer& self, const PoolObjects& list) {
  self.poolObjectList.clear();
  for (PoolGameObject* instance : list.items)
    if (instance != nullptr) self.poolObjectList.emplace_back(instance);
}

}  // namespace

// poolObjectList is a property because its references must be converted both ways, and
// onPoolRefresh can be set but not read.
void Lua_GameObjectPoolContainer::reg(lua_State* L) {
  engine::LuaClass<GameObjectPoolContainer>(L, "GameObjectPoolContainer")
      .Base<engine::Behaviour>()
      .Method<&GameObjectPoolContainer::RefreshPoolContainer>("RefreshPoolContainer")
      .Method<&GameObjectPoolContainer::ReleasePoolContainer>("ReleasePoolContainer")
      .Method<&GameObjectPoolContainer::RomovePoolObject>("RomovePoolObject")
      .Method<&GameObjectPoolContainer::OnPoolRefresh>("OnPoolRefresh")
      .Field<&GameObjectPoolContainer::prefabName>("prefabName")
      .Field<&GameObjectPoolContainer::count>("count")
      .Field<&GameObjectPoolContainer::poolObjectName>("poolObjectName")
      .Field<&GameObjectPoolContainer::forceNameItem>("forceNameItem")
      .Property<&GetPoolObjectList, &SetPoolObjectList>("poolObjectList")
      .Property<nullptr, &LuaCallbackSetter<&GameObjectPoolContainer::onPoolRefresh>>("onPoolRefresh");
}

}  // namespace qv
