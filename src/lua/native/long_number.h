// The 64-bit integer userdata shared by "liblualongnumber" and "libluabpack".
//
// Both functions may raise a Lua error: call them only from frames without live C++ objects.
#pragma once

#include <cstdint>

#include "engine/luart/lua_api.h"

namespace qv::native {

// Metatable name of a long number; scripts of the Thrift Lua library know it by this name.
inline constexpr const char* kLongNumberType = "__thrift_longnumber";

// The value at `index` as a 64-bit integer: a long number, an integer, a float in range
// (truncated) or decimal text. Anything else raises an argument error.
int64_t CheckLongNumber(lua_State* L, int index);
// Pushes a new long number holding `value`.
void PushLongNumber(lua_State* L, int64_t value);

}  // namespace qv::native
