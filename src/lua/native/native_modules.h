// Openers of the native helper modules that scripts `require`: "libluabpack" (big-endian
// binary packing of fixed-width values, zigzag and varint encodings), "libluabitwise" (32-bit
// bitwise operations) and "liblualongnumber" (64-bit integers with wrapping arithmetic).
//
// Each is a plain Lua C function that leaves the module table on the stack and returns 1. Bad
// script arguments raise script errors; every length and shift count is bounded.
#pragma once

#include "engine/luart/lua_api.h"

namespace qv::native {

int luaopen_libluabpack(lua_State* L);
int luaopen_libluabitwise(lua_State* L);
int luaopen_liblualongnumber(lua_State* L);

}  // namespace qv::native
