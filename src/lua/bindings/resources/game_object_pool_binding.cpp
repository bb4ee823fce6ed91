// GameObjectPool: the pool service. The pool object of a template (GetPool) is no script type
// and stays on the host side.
#include <stdexcept>
#include <string>

#include "engine/luart/lua_class.h"
#include "lua/bindings/delegation/lua_delegation.h"
#include "lua/bindings/resources/resources_bindings.h"
#include "resources/pools/game_object_pool.h"

namespace qv {

namespace {

using ResetCallback = Callback<void(PoolGameObject*)>;

// Two ReleaseAll forms exist under one script name: this static one takes a prefab name and needs
// no instance, while ReleaseAllPools is called on the service object and takes no name. The
// separate wrappers pick the host overload for each.
void ReleaseAllOf(const std::string& prefabName) { GameObjectPool::ReleaseAll(prefabName); }
void ReleaseAllPools(GameObjectPool& self) { self.ReleaseAll(); }

// Leaves forceAdd out, so the host's own behaviour for a plain request applies; the next function
// is the form for scripts that pass the flag.
PoolGameObject* RequestPooled(GameObjectPool& self, const std::string& prefabName) { return self.Request(prefabName); }
PoolGameObject* Request(GameObjectPool& self, const std::string& prefabName, bool forceAdd) {
  return self.Request(prefabName, forceAdd);
}

// Every instance must be had (the game must be running); otherwise the call fails.
void PreRequest(GameObjectPool& self, const std::string& prefabName, int count) {
  // The host's false result is turned into an exception that names the prefab. The script
  // therefore receives no boolean to test, and the code after the call runs only when the host
  // reported success.
  if (!self.PreRequest(prefabName, count)) throw std::runtime_error("PreRequest failed for " + prefabName);
}

void RegisterResetListener(GameObjectPool& self, const std::string& prefabName, ResetCallback listener) {
  // An empty callback returns before the host is reached, so it registers nothing and cannot be
  // used to remove a listener set earlier.
  if (!listener) return;
  // The lambda captures the callback by value, because the parameter is gone once this function
  // returns while the pool may call the listener much later.
  self.RegisterResetListener(prefabName, [listener](PoolGameObject* instance) { listener(instance); });
}

}  // namespace

void Lua_GameObjectPool::reg(lua_State* L) {
  engine::LuaClass<GameObjectPool>(L, "GameObjectPool")
      .Base<engine::Behaviour>()
      .StaticProperty<&GameObjectPool::INSTANCE>("INSTANCE")
      .Static<&GameObjectPool::Destroy>("Destroy")
      .Static<&GameObjectPool::ReleaseObject>("ReleaseObject")
      .Static<&ReleaseAllOf>("ReleaseAll")
      .Static<&GameObjectPool::Clear>("Clear")
      .Method<&RequestPooled, &Request>("Request")
      .Method<&PreRequest>("PreRequest")
      .Method<&GameObjectPool::Release>("Release")
      .Method<&GameObjectPool::ReleasePoolAll>("ReleasePoolAll")
      .Method<&ReleaseAllPools>("ReleaseAll")
      .Method<&GameObjectPool::ClearAll>("ClearAll")
      .Method<&GameObjectPool::ClearPool>("ClearPool")
      .Method<&RegisterResetListener>("RegisterResetListener")
      .Method<&GameObjectPool::ResetPoolGameObject>("ResetPoolGameObject")
      .Method<&GameObjectPool::IsSamePrefab>("IsSamePrefab")
      .Method<&GameObjectPool::Initialize>("Initialize")
      .Field<&GameObjectPool::prefabFolder>("prefabFolder");
}

}  // namespace qv
