// GameNetChecker: the best-route check that scripts start before logging in.
#include "engine/luart/lua_class.h"
#include "lua/bindings/delegation/lua_delegation.h"
#include "lua/bindings/net/net_bindings.h"
#include "lua/bindings/services/lua_values.h"
#include "net/game_net_checker.h"

namespace qv {

namespace {

using Assets::Network::GameNetChecker;

GameNetChecker* Instance() { return GameNetChecker::INSTANCE(); }

// The two lists arrive as sequence tables of texts and of integers.
void FindBestRout(GameNetChecker& self, lua_values::LuaArray<std::string> urlList,
                  lua_values::LuaArray<int32_t> portList, GameNetChecker::BestRoutCallBack bestRoutCallBack,
                  int pingTimes, int connectOverTime, int pingOverTime) {
  self.FindBestRout(std::move(urlList.items), std::move(portList.items), std::move(bestRoutCallBack), pingTimes,
                    connectOverTime, pingOverTime);
}

}  // namespace

void Lua_GameNetChecker::reg(lua_State* L) {
  engine::LuaClass<GameNetChecker>(L, "GameNetChecker")
      .Base<engine::Behaviour>()
      .StaticProperty<&Instance>("INSTANCE")
      .Method<&FindBestRout>("FindBestRout");
}

}  // namespace qv
