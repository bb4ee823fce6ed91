// "libluabpack": packing of fixed-width values into big-endian byte strings and back, and the
// zigzag and varint encodings of the compact protocol.
//
// Format codes: "c" 8-bit, "s" 16-bit, "i" 32-bit integers (wrapped to their width), "l" 64-bit
// integer (a long number on unpack), "d" IEEE double.
#include <bit>
#include <cstdint>

#include "lua/native/long_number.h"
#include "lua/native/native_modules.h"

namespace qv::native {

namespace {

// A varint of 64 bits takes at most ten 7-bit groups.
constexpr int kMaxVarintBytes = 10;

// The one-character format code of argument 1.
char CheckFormat(lua_State* L) {
  size_t length = 0;
  const char* code = luaL_checklstring(L, 1, &length);
  luaL_argcheck(L, length == 1, 1, "format code must be one character");
  return code[0];
}

// Byte width of a format code; 0 for an unknown code.
int FormatWidth(char code) {
  switch (code) {
    case 'c': return 1;
    case 's': return 2;
    case 'i': return 4;
    case 'l':
    case 'd': return 8;
    default: return 0;
  }
}

int CheckWidth(lua_State* L, char code) {
  const int width = FormatWidth(code);
  luaL_argcheck(L, width != 0, 1, "invalid format code");
  return width;
}

// The low `width` bytes of `bits`, most significant first.
void PushBigEndian(lua_State* L, uint64_t bits, int width) {
  char bytes[8];
  for (int i = width - 1; i >= 0; --i, bits >>= 8) bytes[i] = static_cast<char>(bits & 0xff);
  lua_pushlstring(L, bytes, static_cast<size_t>(width));
}

int Pack(lua_State* L) {
  const char code = CheckFormat(L);
  const int width = CheckWidth(L, code);
  uint64_t bits = 0;
  if (code == 'd') {
    bits = std::bit_cast<uint64_t>(static_cast<double>(luaL_checknumber(L, 2)));
  } else if (code == 'l') {
    bits = static_cast<uint64_t>(CheckLongNumber(L, 2));
  } else {
    bits = static_cast<uint64_t>(luaL_checkinteger(L, 2));
  }
  PushBigEndian(L, bits, width);
  return 1;
}

// Sign-extends the low `width` bytes of `bits`.
int64_t SignExtend(uint64_t bits, int width) {
  const int unused = 64 - 8 * width;
  return static_cast<int64_t>(bits << unused) >> unused;
}

int Unpack(lua_State* L) {
  const char code = CheckFormat(L);
  const int width = CheckWidth(L, code);
  size_t length = 0;
  const char* data = luaL_checklstring(L, 2, &length);
  luaL_argcheck(L, length == static_cast<size_t>(width), 2, "data length does not match the format");
  uint64_t bits = 0;
  for (int i = 0; i < width; ++i) bits = (bits << 8) | static_cast<unsigned char>(data[i]);
  if (code == 'd') {
    lua_pushnumber(L, std::bit_cast<double>(bits));
  } else if (code == 'l') {
    PushLongNumber(L, static_cast<int64_t>(bits));
  } else {
    lua_pushinteger(L, SignExtend(bits, width));
  }
  return 1;
}

uint32_t CheckInt32Bits(lua_State* L, int index) { return static_cast<uint32_t>(luaL_checkinteger(L, index)); }

int Int32ToZigzag(lua_State* L) {
  const uint32_t n = CheckInt32Bits(L, 1);
  // Arithmetic right shift of the sign, done on unsigned bits: all ones for negative values.
  const uint32_t sign = (n & 0x80000000u) ? 0xffffffffu : 0;
  lua_pushinteger(L, static_cast<lua_Integer>((n << 1) ^ sign));
  return 1;
}

int ZigzagToInt32(lua_State* L) {
  const uint32_t n = CheckInt32Bits(L, 1);
  lua_pushinteger(L, static_cast<int32_t>((n >> 1) ^ (0u - (n & 1))));
  return 1;
}

int Int64ToZigzag(lua_State* L) {
  const uint64_t n = static_cast<uint64_t>(CheckLongNumber(L, 1));
  const uint64_t sign = (n >> 63) ? ~uint64_t{0} : 0;
  PushLongNumber(L, static_cast<int64_t>((n << 1) ^ sign));
  return 1;
}

int ZigzagToInt64(lua_State* L) {
  const uint64_t n = static_cast<uint64_t>(CheckLongNumber(L, 1));
  PushLongNumber(L, static_cast<int64_t>((n >> 1) ^ (0 - (n & 1))));
  return 1;
}

// Seven bits per byte, least significant group first, high bit set on all but the last.
void PushVarint(lua_State* L, uint64_t n) {
  char bytes[kMaxVarintBytes];
  int count = 0;
  do {
    const auto group = static_cast<unsigned char>(n & 0x7f);
    n >>= 7;
    bytes[count++] = static_cast<char>(n ? (group | 0x80) : group);
  } while (n);
  lua_pushlstring(L, bytes, static_cast<size_t>(count));
}

int ToVarint32(lua_State* L) {
  PushVarint(L, CheckInt32Bits(L, 1));
  return 1;
}

int ToVarint64(lua_State* L) {
  PushVarint(L, static_cast<uint64_t>(CheckLongNumber(L, 1)));
  return 1;
}

constexpr luaL_Reg kFunctions[] = {
    {"bpack", &Pack},
    {"bunpack", &Unpack},
    {"i32ToZigzag", &Int32ToZigzag},
    {"zigzagToI32", &ZigzagToInt32},
    {"i64ToZigzag", &Int64ToZigzag},
    {"zigzagToI64", &ZigzagToInt64},
    {"toVarint32", &ToVarint32},
    {"toVarint64", &ToVarint64},
    {nullptr, nullptr},
};

}  // namespace

int luaopen_libluabpack(lua_State* L) {
  luaL_newlib(L, kFunctions);
  return 1;
}

}  // namespace qv::native
