// WaitForSeconds, WaitForSecondsRealtime and WaitForEndOfFrame: value classes that scripts make
// and hand to the routine runners (LuaCoroutine.ExecuteWhen), which read them as engine waits.
#include "engine/core/routine.h"
#include "engine/luart/lua_class.h"
#include "lua/bindings/engine/engine_bindings.h"

namespace qv {

void Lua_WaitForSeconds::reg(lua_State* L) {
  using engine::WaitForSeconds;
  engine::LuaClass<WaitForSeconds>(L, "WaitForSeconds")
      .Constructor<&engine::LuaConstruct<WaitForSeconds, double>>()
      .Field<&WaitForSeconds::seconds>("seconds");
}

void Lua_WaitForSecondsRealtime::reg(lua_State* L) {
  using engine::WaitForSecondsRealtime;
  engine::LuaClass<WaitForSecondsRealtime>(L, "WaitForSecondsRealtime")
      .Constructor<&engine::LuaConstruct<WaitForSecondsRealtime, double>>()
      .Field<&WaitForSecondsRealtime::seconds>("seconds");
}

void Lua_WaitForEndOfFrame::reg(lua_State* L) {
  using engine::WaitForEndOfFrame;
  engine::LuaClass<WaitForEndOfFrame>(L, "WaitForEndOfFrame").Constructor<&engine::LuaConstruct<WaitForEndOfFrame>>();
}

}  // namespace qv
