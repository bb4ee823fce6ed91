// UGameTime for scripts. The clock is one per engine, so the instance scripts hold is a handle
// that reaches the current engine's clock on every call.
#include <cstdint>

#include "engine/luart/lua_class.h"
#include "lua/bindings/services/services_bindings.h"
#include "services/time/u_game_time.h"

namespace qv {

namespace {

struct GameTimeHandle {};

GameTimeHandle Instance() {
  UGameTime::INSTANCE();
  return {};
}
void InitServerTime(GameTimeHandle&, int32_t serverTime) { UGameTime::INSTANCE().InitServerTime(serverTime); }
int32_t GetNowTime(GameTimeHandle&) { return UGameTime::INSTANCE().GetNowTime(); }
int32_t GetNowClientTime(GameTimeHandle&) { return UGameTime::INSTANCE().GetNowClientTime(); }

}  // namespace

void Lua_UGameTime::reg(lua_State* L) {
  engine::LuaClass<GameTimeHandle>(L, "UGameTime")
      .StaticProperty<&Instance>("INSTANCE")
      .Method<&InitServerTime>("InitServerTime")
      .Method<&GetNowTime>("GetNowTime")
      .Method<&GetNowClientTime>("GetNowClientTime");
}

}  // namespace qv
