// Failures of bound calls. Wrappers throw these inside their guarded body; the trampoline
// raises them as Lua errors once every C++ object of the call is gone.
#pragma once

#include <stdexcept>
#include <string>

#include "engine/luart/lua_api.h"

namespace engine {

// A failure that reaches the calling script as a script error carrying this text.
class LuaScriptError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The state ran out of memory inside a bound call (or under LuaProtected): the call fails with
// Lua's own message.
class LuaMemoryError : public LuaScriptError {
 public:
  LuaMemoryError() : LuaScriptError("not enough memory") {}
};

// Throws the argument error Lua's own checks give: "bad argument #n to 'f' (what expected, got t)".
[[noreturn]] void ThrowArgTypeError(lua_State* L, int index, const char* expected);
// Throws "bad argument #n to 'f' (message)".
[[noreturn]] void ThrowArgError(lua_State* L, int index, const std::string& message);

// The type name of the value at `index` for messages: the class name of a host object, else
// Lua's type name.
std::string LuaValueTypeName(lua_State* L, int index);

}  // namespace engine
