// "liblualongnumber": 64-bit integers as userdata, with arithmetic that wraps like the
// two's-complement integers the wire protocols carry.
#include "lua/native/long_number.h"

#include <limits>

#include "lua/native/native_modules.h"

namespace qv::native {

namespace {

// Decimal digits of the largest 64-bit magnitude; longer text cannot be in range.
constexpr size_t kMaxDigits = 19;

// Parses optional sign and decimal digits, the whole text; false when malformed or out of range.
bool ParseLongNumber(const char* text, size_t length, int64_t* out) {
  size_t i = 0;
  const bool negative = length > 0 && text[0] == '-';
  if (length > 0 && (text[0] == '-' || text[0] == '+')) i = 1;
  if (i == length || length - i > kMaxDigits) return false;
  uint64_t magnitude = 0;
  for (; i < length; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    magnitude = magnitude * 10 + static_cast<uint64_t>(text[i] - '0');
  }
  const uint64_t limit = static_cast<uint64_t>(std::numeric_limits<int64_t>::max()) + (negative ? 1 : 0);
  if (magnitude > limit) return false;
  *out = static_cast<int64_t>(negative ? 0 - magnitude : magnitude);
  return true;
}

// Unsigned arithmetic so that overflow wraps instead of being undefined.
uint64_t Bits(int64_t value) { return static_cast<uint64_t>(value); }
int64_t Add(lua_State*, int64_t a, int64_t b) { return static_cast<int64_t>(Bits(a) + Bits(b)); }
int64_t Sub(lua_State*, int64_t a, int64_t b) { return static_cast<int64_t>(Bits(a) - Bits(b)); }
int64_t Mul(lua_State*, int64_t a, int64_t b) { return static_cast<int64_t>(Bits(a) * Bits(b)); }

// Truncating division as in C; the one overflowing quotient (min / -1) wraps to min.
int64_t Div(lua_State* L, int64_t a, int64_t b) {
  if (b == 0) luaL_error(L, "longnumber division by zero");
  if (b == -1) return Sub(L, 0, a);
  return a / b;
}

// C remainder: it takes the sign of the dividend.
int64_t Mod(lua_State* L, int64_t a, int64_t b) {
  if (b == 0) luaL_error(L, "longnumber modulo by zero");
  if (b == -1) return 0;
  return a % b;
}

template <int64_t (*Op)(lua_State*, int64_t, int64_t)>
int Arithmetic(lua_State* L) {
  const int64_t a = CheckLongNumber(L, 1);
  const int64_t b = CheckLongNumber(L, 2);
  PushLongNumber(L, Op(L, a, b));
  return 1;
}

template <bool (*Op)(int64_t, int64_t)>
int Comparison(lua_State* L) {
  lua_pushboolean(L, Op(CheckLongNumber(L, 1), CheckLongNumber(L, 2)));
  return 1;
}

bool Equal(int64_t a, int64_t b) { return a == b; }
bool Less(int64_t a, int64_t b) { return a < b; }
bool LessOrEqual(int64_t a, int64_t b) { return a <= b; }

int Negate(lua_State* L) {
  PushLongNumber(L, Sub(L, 0, CheckLongNumber(L, 1)));
  return 1;
}

int ToString(lua_State* L) {
  lua_pushfstring(L, "%I", static_cast<LUAI_UACINT>(CheckLongNumber(L, 1)));
  return 1;
}

int New(lua_State* L) {
  PushLongNumber(L, lua_isnoneornil(L, 1) ? 0 : CheckLongNumber(L, 1));
  return 1;
}

constexpr luaL_Reg kMetamethods[] = {
    {"__add", &Arithmetic<&Add>},
    {"__sub", &Arithmetic<&Sub>},
    {"__mul", &Arithmetic<&Mul>},
    {"__div", &Arithmetic<&Div>},
    {"__idiv", &Arithmetic<&Div>},
    {"__mod", &Arithmetic<&Mod>},
    {"__unm", &Negate},
    {"__eq", &Comparison<&Equal>},
    {"__lt", &Comparison<&Less>},
    {"__le", &Comparison<&LessOrEqual>},
    {"__tostring", &ToString},
    {nullptr, nullptr},
};

constexpr luaL_Reg kFunctions[] = {{"new", &New}, {nullptr, nullptr}};

// Pushes the long-number metatable, making it on first use in this state.
void PushMetatable(lua_State* L) {
  if (luaL_newmetatable(L, kLongNumberType)) luaL_setfuncs(L, kMetamethods, 0);
}

}  // namespace

int64_t CheckLongNumber(lua_State* L, int index) {
  switch (lua_type(L, index)) {
    case LUA_TNUMBER: {
      if (lua_isinteger(L, index)) return lua_tointeger(L, index);
      const lua_Number n = lua_tonumber(L, index);
      // Converting NaN or a float outside the range would be undefined.
      luaL_argcheck(L, n >= -9223372036854775808.0 && n < 9223372036854775808.0, index, "number out of 64-bit range");
      return static_cast<int64_t>(n);
    }
    case LUA_TSTRING: {
      size_t length = 0;
      const char* text = lua_tolstring(L, index, &length);
      int64_t value = 0;
      if (!ParseLongNumber(text, length, &value)) luaL_argerror(L, index, "not a 64-bit decimal integer");
      return value;
    }
    case LUA_TUSERDATA:
      if (const auto* value = static_cast<const int64_t*>(luaL_testudata(L, index, kLongNumberType))) return *value;
      break;
    default:
      break;
  }
  luaL_typeerror(L, index, "longnumber");
  return 0;
}

void PushLongNumber(lua_State* L, int64_t value) {
  *static_cast<int64_t*>(lua_newuserdatauv(L, sizeof(int64_t), 0)) = value;
  PushMetatable(L);
  lua_setmetatable(L, -2);
}

int luaopen_liblualongnumber(lua_State* L) {
  PushMetatable(L);
  lua_pop(L, 1);
  luaL_newlib(L, kFunctions);
  return 1;
}

}  // namespace qv::native
