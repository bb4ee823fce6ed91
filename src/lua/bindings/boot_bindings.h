// The script interface the boot plugin needs first: the logging facade and the start-up
// component. Registered into every Lua environment the host creates (see LuaManager::AddBindings).
#pragma once

struct lua_State;

namespace qv {

void RegisterBootBindings(lua_State* L);

}  // namespace qv
