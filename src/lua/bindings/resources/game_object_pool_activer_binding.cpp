// GameObjectPoolActiver: returns the pooled instances below an object before it is hidden. The
// static forms take the object; the instance forms act on the component's own object.
#include "engine/luart/lua_class.h"
#include "lua/bindings/resources/resources_bindings.h"
#include "resources/pools/game_object_pool_activer.h"

namespace qv {

namespace {

void ReleasePoolChildrenOf(engine::GameObject* obj) { GameObjectPoolActiver::ReleasePoolChildren(obj); }
void SetActiveOf(engine::GameObject* obj, bool active) { GameObjectPoolActiver::SetActive(obj, active); }
void ReleasePoolChildren(GameObjectPoolActiver& self) { self.ReleasePoolChildren(); }
void SetActive(GameObjectPoolActiver& self, bool active) { self.SetActive(active); }

}  // namespace

void Lua_GameObjectPoolActiver::reg(lua_State* L) {
  engine::LuaClass<GameObjectPoolActiver>(L, "GameObjectPoolActiver")
      .Base<engine::Behaviour>()
      .Static<&ReleasePoolChildrenOf>("ReleasePoolChildren")
      .Static<&SetActiveOf>("SetActive")
      .Method<&SetActive>("SetActive")
      .Method<&ReleasePoolChildren>("ReleasePoolChildren");
}

}  // namespace qv
