// The 64-bit integer userdata shared by "liblualongnumber" and "libluabpack".
//
// Both functions may raise a Lua error: call them only from frames without live C++ objects.
#pragma once

#include <cstdint>

#include "engine/luart/lua_api.h"

namespace qv::native {

// Metatable name of a long number; the scripts' protocol code knows it by this name.
inline constexpr const char* kLongNumberType = "__thrift_longnumber";

// The value at `index` read as a long: a number through a double, truncated toward zero; text
// as a C decimal integer (leading blanks and a sign, digits up to the first other character,
// none gives 0, out of range saturates); a long number. Anything else raises
// "__thrift_longnumber expected, got T".
int64_t CheckLongNumber(lua_State* L, int index);
// Pushes a new long number holding `value`. It gets the long-number metatable only when
// "liblualongnumber" was opened in this state; before that it is bare userdata.
void PushLongNumber(lua_State* L, int64_t value);

}  // namespace qv::native
