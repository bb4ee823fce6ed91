/*
 * Builds and throws the errors for script values and callback results that do not fit the
 * requested type. The three throwers never return, so callers read the value right after the
 * check.
 */
#include "lua/bindings/delegation/lua_delegation.h"

#include <fmt/format.h>

#include "engine/luart/detail/state_context.h"

namespace qv::delegation_detail {

namespace {
// Prefers the name scripts know; the fallback is the typeid name, whose spelling depends on the
// compiler.
std::string TypeName(lua_State* L, const void* key, const char* hostName) {
  const engine::LuaClassInfo* cls = engine::lua_detail::Context(L).classes.ForKey(key);
  return cls != nullptr ? cls->name : std::string(hostName);
}
}  // namespace

void ThrowCheckError(lua_State* L, int index, const char* expected) {
  // Tells an absent value from an explicit nil: a callback that returns nothing gives "got no
  // value", one that returns nil gives "got nil".
  const char* got = lua_type(L, index) == LUA_TNONE ? "no value" : luaL_typename(L, index);
  throw engine::LuaScriptError(fmt::format("bad argument #{} ({} expected, got {})", index, expected, got));
}

void ThrowNotType(lua_State* L, int index, const void* key, const char* hostName) {
  throw engine::LuaScriptError(fmt::format("arg {} is not type of {}", index, TypeName(L, key, hostName)));
}

void ThrowInvalidCast(lua_State* L, const void* key, const char* hostName) {
  throw engine::LuaScriptError(fmt::format("invalid cast: the callback is not a {}", TypeName(L, key, hostName)));
}

}  // namespace qv::delegation_detail
