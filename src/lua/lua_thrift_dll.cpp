/*
 * Forwards each opener's Lua state to its native namesake.
 */
#include "lua/lua_thrift_dll.h"

#include "lua/native/native_modules.h"

namespace qv {

// Without `native::` the name would resolve to this member and recurse endlessly.
int LuaThriftDll::luaopen_libluabpack(lua_State* L) { return native::luaopen_libluabpack(L); }
int LuaThriftDll::luaopen_libluabitwise(lua_State* L) { return native::luaopen_libluabitwise(L); }
int LuaThriftDll::luaopen_liblualongnumber(lua_State* L) { return native::luaopen_liblualongnumber(L); }

}  // namespace qv
