// "libluabitwise": bitwise operations on 32-bit words. Operands are narrowed to 32 bits, signed
// for the plain functions and unsigned for the "u" ones; shift counts are taken modulo 32.
#include <cstdint>

#include "lua/native/native_modules.h"
#include "lua/native/native_numbers.h"

namespace qv::native {

namespace {

constexpr uint32_t kShiftMask = 31;

uint32_t And(uint32_t a, uint32_t b) { return a & b; }
uint32_t Or(uint32_t a, uint32_t b) { return a | b; }
uint32_t Xor(uint32_t a, uint32_t b) { return a ^ b; }
uint32_t ShiftLeft(uint32_t a, uint32_t n) { return a << (n & kShiftMask); }
uint32_t ShiftRightLogical(uint32_t a, uint32_t n) { return a >> (n & kShiftMask); }
// Copies of the sign bit come in from the left.
uint32_t ShiftRightArithmetic(uint32_t a, uint32_t n) {
  return static_cast<uint32_t>(static_cast<int32_t>(a) >> (n & kShiftMask));
}

void PushWord(lua_State* L, uint32_t word, bool isUnsigned) {
  PushResult(L, isUnsigned ? static_cast<double>(word) : static_cast<double>(static_cast<int32_t>(word)));
}

template <uint32_t (*Op)(uint32_t, uint32_t), bool kUnsigned>
int Binary(lua_State* L) {
  const uint32_t a = CheckWord(L, 1);
  const uint32_t b = CheckWord(L, 2);
  PushWord(L, Op(a, b), kUnsigned);
  return 1;
}

template <bool kUnsigned>
int Not(lua_State* L) {
  PushWord(L, ~CheckWord(L, 1), kUnsigned);
  return 1;
}

constexpr luaL_Reg kFunctions[] = {
    {"band", &Binary<&And, false>},
    {"bor", &Binary<&Or, false>},
    {"bxor", &Binary<&Xor, false>},
    {"bnot", &Not<false>},
    {"buand", &Binary<&And, true>},
    {"buor", &Binary<&Or, true>},
    {"buxor", &Binary<&Xor, true>},
    {"bunot", &Not<true>},
    {"shiftl", &Binary<&ShiftLeft, false>},
    {"ushiftl", &Binary<&ShiftLeft, true>},
    {"shiftr", &Binary<&ShiftRightArithmetic, false>},
    {"ushiftr", &Binary<&ShiftRightLogical, true>},
    {nullptr, nullptr},
};

}  // namespace

int luaopen_libluabitwise(lua_State* L) {
  luaL_newlib(L, kFunctions);
  return 1;
}

}  // namespace qv::native
