// PoolGameObject: the component of every pooled instance.
#include "engine/core/gameobject.h"
#include "engine/luart/lua_class.h"
#include "lua/bindings/resources/resources_bindings.h"
#include "resources/pools/game_object_pool_container.h"
#include "resources/pools/pool_game_object.h"

namespace qv {

namespace {

// A component lives on a scene object: a constructed one comes with a new object of its own.
PoolGameObject* NewPoolGameObject() {
  return engine::GameObject::Create("PoolGameObject")->AddComponent<PoolGameObject>();
}

}  // namespace

void Lua_PoolGameObject::reg(lua_State* L) {
  engine::LuaClass<PoolGameObject>(L, "PoolGameObject")
      .Base<QVPoolItem>()
      .Constructor<&NewPoolGameObject>()
      .Method<&PoolGameObject::Release>("Release")
      .Method<&PoolGameObject::FireFreeEvent>("FireFreeEvent")
      .Method<&PoolGameObject::FireBusyEvent>("FireBusyEvent")
      .Field<&PoolGameObject::prefabName>("prefabName")
      .Field<&PoolGameObject::poolContainer>("poolContainer");
}

}  // namespace qv
