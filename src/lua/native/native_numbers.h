// How the native modules read their arguments and narrow them, shared by all three. Where C
// leaves a conversion undefined (a double outside the target range, NaN), these give what the
// modules give on x86-64, which scripts written against them see: the "indefinite" pattern.
//
// The Check functions may raise a Lua error: call them only from frames without live C++ objects.
#pragma once

#include <cstdint>

#include "engine/luart/lua_api.h"

namespace qv::native {

// A double truncated toward zero to 32 bits; INT32_MIN when it does not fit or is NaN.
inline int32_t TruncateToInt32(double value) {
  if (!(value > -2147483649.0 && value < 2147483648.0)) return INT32_MIN;
  return static_cast<int32_t>(value);
}

// A double truncated toward zero to 64 bits; INT64_MIN when it does not fit or is NaN.
inline int64_t TruncateToInt64(double value) {
  if (!(value >= -9223372036854775808.0 && value < 9223372036854775808.0)) return INT64_MIN;
  return static_cast<int64_t>(value);
}

// The integer argument (integers, integral floats, numeric text) narrowed to its low 32 bits.
inline uint32_t CheckWord(lua_State* L, int index) { return static_cast<uint32_t>(luaL_checkinteger(L, index)); }

// The same bits read as signed.
inline int32_t CheckSignedWord(lua_State* L, int index) { return static_cast<int32_t>(CheckWord(L, index)); }

// The number argument stored in 8 or 16 bits: truncated to 32 bits, then its low bits kept.
inline uint32_t CheckNumberBits(lua_State* L, int index) {
  return static_cast<uint32_t>(TruncateToInt32(luaL_checknumber(L, index)));
}

// Plain-number results are floats, whatever their value.
inline void PushResult(lua_State* L, double value) { lua_pushnumber(L, value); }

}  // namespace qv::native
