/*
 * Builds the argument errors that typed stack reads throw. Each thrower takes the function name
 * and visible position from ArgPrefix, then adds its own detail in brackets. The running call's
 * stack frame must still be current, because the name is read from it.
 */
#include "engine/luart/script_error.h"

#include <cstring>

#include "engine/luart/detail/host_object.h"
#include "engine/luart/detail/state_context.h"

namespace engine {

namespace {

// The called function's name and the argument position as scripts see it, as luaL_argerror
// words them (a method's object is argument 0, "self").
std::string ArgPrefix(lua_State* L, int& index) {
  lua_Debug ar;
  const char* name = "?";
  if (lua_getstack(L, 0, &ar) != 0) {
    lua_getinfo(L, "n", &ar);
    // In a method call the object holds stack slot 1, so slot 2 is reported as #1 and slot 1
    // becomes 0, the bad self case.
    if (ar.namewhat != nullptr && std::strcmp(ar.namewhat, "method") == 0) --index;
    if (ar.name != nullptr) name = ar.name;
  }
  if (index == 0) return std::string("calling '") + name + "' on bad self";
  return "bad argument #" + std::to_string(index) + " to '" + name + "'";
}

}  // namespace

std::string LuaValueTypeName(lua_State* L, int index) {
  if (LuaHostBox* box = lua_detail::BoxAt(L, index)) return box->cls->name;
  return luaL_typename(L, index);
}

void ThrowArgTypeError(lua_State* L, int index, const char* expected) {
  std::string got = LuaValueTypeName(L, index);
  // ArgPrefix may lower the index it is given, while the lua_isnone test below still needs the
  // real slot.
  int shown = index;
  std::string prefix = ArgPrefix(L, shown);
  throw LuaScriptError(prefix + " (" + expected + " expected, got " + (lua_isnone(L, index) ? "no value" : got) + ")");
}

void ThrowArgError(lua_State* L, int index, const std::string& message) {
  int shown = index;
  std::string prefix = ArgPrefix(L, shown);
  throw LuaScriptError(prefix + " (" + message + ")");
}

}  // namespace engine
