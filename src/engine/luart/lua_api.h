// The Lua 5.4 C API as the runtime uses it. Lua is built as C: lua_error is a longjmp, so no
// frame with live C++ objects may be between a raise and the protected call that catches it.
#pragma once

#include <lua.hpp>
