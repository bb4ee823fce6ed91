// WaitForLateUpdate: the marker instruction that LuaCoroutine.ExecuteWhen runs in the next late
// update.
#include "engine/luart/lua_class.h"
#include "lua/bindings/lua/lua_host_bindings.h"
#include "lua/components/wait_for_late_update.h"

namespace qv {

void Lua_WaitForLateUpdate::reg(lua_State* L) {
  engine::LuaClass<WaitForLateUpdate>(L, "WaitForLateUpdate").Constructor<&engine::LuaConstruct<WaitForLateUpdate>>();
}

}  // namespace qv
