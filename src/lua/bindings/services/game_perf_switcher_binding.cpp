// GamePerfSwitcher for scripts: the scene's values, read-only.
#include "engine/luart/lua_class.h"
#include "lua/bindings/services/services_bindings.h"
#include "services/perf/game_perf_switcher.h"

namespace qv {

namespace {

// Publishes two flags of a scene component through getter functions, registered without setters,
// so that scripts can read the current values but not assign them through these properties.
bool IsOpen(GamePerfSwitcher& self) { return self.isOpen; }
bool IsSingle(GamePerfSwitcher& self) { return self.isSingle; }

}  // namespace

void Lua_GamePerfSwitcher::reg(lua_State* L) {
  engine::LuaClass<GamePerfSwitcher>(L, "GamePerfSwitcher")
      .Base<engine::Behaviour>()
      .Property<&IsOpen>("isOpen")
      .Property<&IsSingle>("isSingle");
}

}  // namespace qv
