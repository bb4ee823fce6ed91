// Coroutine: the handle of a routine the host started (loads, boot steps). Scripts keep it and
// hand it back, for example as the wait of LuaCoroutine.ExecuteWhen; it has no members.
#include "engine/core/routine.h"
#include "engine/luart/lua_class.h"
#include "lua/bindings/engine/engine_bindings.h"

namespace qv {

void Lua_Coroutine::reg(lua_State* L) { engine::LuaClass<engine::Routine>(L, "Coroutine"); }

}  // namespace qv
