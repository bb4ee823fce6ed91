// "libluabitwise": bitwise operations on 32-bit integers, as the Thrift protocols use them.
// Operands wrap to 32 bits; results are signed 32-bit values.
#include "lua/native/native_modules.h"

#include <cstdint>

namespace qv::native {

namespace {

constexpr lua_Integer kBits = 32;

uint32_t CheckWord(lua_State* L, int index) { return static_cast<uint32_t>(luaL_checkinteger(L, index)); }

void PushWord(lua_State* L, uint32_t word) { lua_pushinteger(L, static_cast<int32_t>(word)); }

// Shift counts of the word size or more give 0 (no undefined shifts); negative ones are misuse.
lua_Integer CheckShift(lua_State* L, int index) {
  const lua_Integer count = luaL_checkinteger(L, index);
  luaL_argcheck(L, count >= 0, index, "negative shift count");
  return count;
}

uint32_t And(uint32_t a, uint32_t b) { return a & b; }
uint32_t Or(uint32_t a, uint32_t b) { return a | b; }
uint32_t Xor(uint32_t a, uint32_t b) { return a ^ b; }

template <uint32_t (*Op)(uint32_t, uint32_t)>
int Binary(lua_State* L) {
  PushWord(L, Op(CheckWord(L, 1), CheckWord(L, 2)));
  return 1;
}

int Not(lua_State* L) {
  PushWord(L, ~CheckWord(L, 1));
  return 1;
}

int ShiftLeft(lua_State* L) {
  const uint32_t word = CheckWord(L, 1);
  const lua_Integer count = CheckShift(L, 2);
  PushWord(L, count >= kBits ? 0 : word << count);
  return 1;
}

// Logical: zeros come in from the left.
int ShiftRight(lua_State* L) {
  const uint32_t word = CheckWord(L, 1);
  const lua_Integer count = CheckShift(L, 2);
  PushWord(L, count >= kBits ? 0 : word >> count);
  return 1;
}

constexpr luaL_Reg kFunctions[] = {
    {"band", &Binary<&And>}, {"bor", &Binary<&Or>},     {"bxor", &Binary<&Xor>}, {"bnot", &Not},
    {"shiftl", &ShiftLeft},  {"shiftr", &ShiftRight}, {nullptr, nullptr},
};

}  // namespace

int luaopen_libluabitwise(lua_State* L) {
  luaL_newlib(L, kFunctions);
  return 1;
}

}  // namespace qv::native
