// "liblualongnumber": 64-bit integers as userdata. Every operation makes a new long number;
// arithmetic wraps like the two's-complement integers the wire protocols carry.
#include "lua/native/long_number.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "lua/native/native_modules.h"
#include "lua/native/native_numbers.h"

namespace qv::native {

namespace {

// A C decimal integer as strtoll reads it in base 10.
int64_t ParseDecimal(const char* text) { return std::strtoll(text, nullptr, 10); }

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Hex digits after "0x" up to the first other character: 16 digits wrap into the signed range,
// more than 64 bits of value saturate to all ones.
int64_t ParseHex(const char* digits) {
  uint64_t value = 0;
  for (int digit = HexDigit(*digits); digit >= 0; digit = HexDigit(*++digits)) {
    if (value > (UINT64_MAX >> 4)) return -1;
    value = (value << 4) | static_cast<uint64_t>(digit);
  }
  return static_cast<int64_t>(value);
}

// Unsigned arithmetic so that overflow wraps instead of being undefined.
uint64_t Bits(int64_t value) { return static_cast<uint64_t>(value); }
int64_t Add(lua_State*, int64_t a, int64_t b) { return static_cast<int64_t>(Bits(a) + Bits(b)); }
int64_t Sub(lua_State*, int64_t a, int64_t b) { return static_cast<int64_t>(Bits(a) - Bits(b)); }
int64_t Mul(lua_State*, int64_t a, int64_t b) { return static_cast<int64_t>(Bits(a) * Bits(b)); }

// Division and remainder trap on a zero divisor and on the minimum by -1, where the hardware
// would end the process: these are script errors here.
void CheckDivisor(lua_State* L, int64_t a, int64_t b) {
  if (b == 0) luaL_error(L, "long number division by zero");
  if (b == -1 && a == INT64_MIN) luaL_error(L, "long number division overflow");
}

// Truncating toward zero, as C does.
int64_t Div(lua_State* L, int64_t a, int64_t b) {
  CheckDivisor(L, a, b);
  return a / b;
}

// The C remainder, with the sign of the dividend.
int64_t Mod(lua_State* L, int64_t a, int64_t b) {
  CheckDivisor(L, a, b);
  return a % b;
}

// Computed in double and truncated.
int64_t Pow(lua_State*, int64_t a, int64_t b) {
  return TruncateToInt64(std::pow(static_cast<double>(a), static_cast<double>(b)));
}

template <int64_t (*Op)(lua_State*, int64_t, int64_t)>
int Arithmetic(lua_State* L) {
  const int64_t a = CheckLongNumber(L, 1);
  const int64_t b = CheckLongNumber(L, 2);
  PushLongNumber(L, Op(L, a, b));
  return 1;
}

bool Equal(int64_t a, int64_t b) { return a == b; }
bool Less(int64_t a, int64_t b) { return a < b; }
bool LessOrEqual(int64_t a, int64_t b) { return a <= b; }

template <bool (*Op)(int64_t, int64_t)>
int Comparison(lua_State* L) {
  const int64_t a = CheckLongNumber(L, 1);
  const int64_t b = CheckLongNumber(L, 2);
  lua_pushboolean(L, Op(a, b));
  return 1;
}

int Negate(lua_State* L) {
  PushLongNumber(L, Sub(L, 0, CheckLongNumber(L, 1)));
  return 1;
}

int ToString(lua_State* L) {
  lua_pushfstring(L, "%I", static_cast<LUAI_UACINT>(CheckLongNumber(L, 1)));
  return 1;
}

int Collect(lua_State*) { return 0; }

// new(x): a number through a double; text starting with "0x" as hexadecimal, other text as
// decimal; anything else gives 0. Only the first argument counts.
int New(lua_State* L) {
  int64_t value = 0;
  if (lua_type(L, 1) == LUA_TNUMBER) {
    value = TruncateToInt64(lua_tonumber(L, 1));
  } else if (lua_type(L, 1) == LUA_TSTRING) {
    const char* text = lua_tostring(L, 1);
    value = std::strncmp(text, "0x", 2) == 0 ? ParseHex(text + 2) : ParseDecimal(text);
  }
  PushLongNumber(L, value);
  return 1;
}

constexpr luaL_Reg kMetamethods[] = {
    {"__add", &Arithmetic<&Add>}, {"__sub", &Arithmetic<&Sub>},
    {"__mul", &Arithmetic<&Mul>}, {"__div", &Arithmetic<&Div>},
    {"__mod", &Arithmetic<&Mod>}, {"__pow", &Arithmetic<&Pow>},
    {"__unm", &Negate},           {"__eq", &Comparison<&Equal>},
    {"__lt", &Comparison<&Less>}, {"__le", &Comparison<&LessOrEqual>},
    {"__tostring", &ToString},    {"__gc", &Collect},
    {nullptr, nullptr},
};

constexpr luaL_Reg kFunctions[] = {{"new", &New}, {nullptr, nullptr}};

}  // namespace

int64_t CheckLongNumber(lua_State* L, int index) {
  switch (lua_type(L, index)) {
    case LUA_TNUMBER:
      return TruncateToInt64(lua_tonumber(L, index));
    case LUA_TSTRING:
      return ParseDecimal(lua_tostring(L, index));
    default:
      if (const auto* value = static_cast<const int64_t*>(luaL_testudata(L, index, kLongNumberType))) return *value;
      luaL_typeerror(L, index, kLongNumberType);
      return 0;
  }
}

void PushLongNumber(lua_State* L, int64_t value) {
  *static_cast<int64_t*>(lua_newuserdatauv(L, sizeof(int64_t), 0)) = value;
  if (luaL_getmetatable(L, kLongNumberType) == LUA_TTABLE) {
    lua_setmetatable(L, -2);
  } else {
    lua_pop(L, 1);
  }
}

int luaopen_liblualongnumber(lua_State* L) {
  if (luaL_newmetatable(L, kLongNumberType)) luaL_setfuncs(L, kMetamethods, 0);
  lua_pop(L, 1);
  luaL_newlib(L, kFunctions);
  return 1;
}

}  // namespace qv::native
