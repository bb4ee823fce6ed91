/*
 * Gives scripts the engine's clocks through the Time class, as two static calls and a set of
 * static properties. Only timeScale has a setter, so a script can assign the scale but none of the
 * readings.
 */
#include "engine/core/engine.h"
#include "engine/core/facades.h"
#include "engine/luart/lua_class.h"
#include "lua/bindings/engine/engine_bindings.h"

namespace qv {

void Lua_Time::reg(lua_State* L) {
  using engine::Time;
  engine::LuaClass<Time>(L, "Time")
      .Static<&Time::UtcNowMilliseconds>("UtcNowMilliseconds")
      .Static<&Time::TickCount>("TickCount")
      .StaticProperty<&Time::time>("time")
      .StaticProperty<&Time::deltaTime>("deltaTime")
      .StaticProperty<&Time::unscaledTime>("unscaledTime")
      .StaticProperty<&Time::unscaledDeltaTime>("unscaledDeltaTime")
      .StaticProperty<&Time::realtimeSinceStartup>("realtimeSinceStartup")
      .StaticProperty<&Time::frameCount>("frameCount")
      .StaticProperty<&Time::timeScale, &Time::set_timeScale>("timeScale");
}

}  // namespace qv
