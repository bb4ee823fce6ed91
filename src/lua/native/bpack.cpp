// "libluabpack": fixed-width values to byte strings and back, and the zigzag and varint
// encodings of the compact protocol.
//
// Format codes: "c" 8 bits (unpacked signed), "C" 8 bits unpacked unsigned (unpack only), "s" 16
// bits, "i"/"I" 32 bits (unpacked signed/unsigned), "l" 64 bits (a long number on unpack), all
// big-endian; "d" an IEEE double in host order (little-endian), not byte-swapped.
#include <bit>
#include <cstdint>
#include <cstring>

#include "lua/native/long_number.h"
#include "lua/native/native_modules.h"
#include "lua/native/native_numbers.h"

namespace qv::native {

namespace {

static_assert(std::endian::native == std::endian::little, "the double format is the host's little-endian order");

// A varint of 64 bits takes at most ten 7-bit groups.
constexpr int kMaxVarintBytes = 10;

// The format of argument 1: one character (a number is taken as its text). An empty format
// reads as the code '\0', which no format has.
char CheckFormat(lua_State* L) {
  size_t length = 0;
  const char* format = luaL_checklstring(L, 1, &length);
  luaL_argcheck(L, length <= 1, 0, "Format code must be one character.");
  return format[0];
}

[[noreturn]] void InvalidFormat(lua_State* L) {
  luaL_argerror(L, 0, "Invalid format code.");
  __builtin_unreachable();
}

// The low `width` bytes of `bits`, most significant first.
void AddBigEndian(luaL_Buffer* buffer, uint64_t bits, int width) {
  char bytes[8];
  for (int i = width - 1; i >= 0; --i, bits >>= 8) bytes[i] = static_cast<char>(bits & 0xff);
  luaL_addlstring(buffer, bytes, static_cast<size_t>(width));
}

// bpack(format, value): the format is checked before the value is read; values are never
// range-checked, they wrap or truncate to the width.
int Pack(lua_State* L) {
  const char code = CheckFormat(L);
  if (std::strchr("csiIld", code) == nullptr || code == '\0') InvalidFormat(L);
  luaL_Buffer buffer;
  luaL_buffinit(L, &buffer);
  switch (code) {
    case 'c':
      AddBigEndian(&buffer, CheckNumberBits(L, 2), 1);
      break;
    case 's':
      AddBigEndian(&buffer, CheckNumberBits(L, 2), 2);
      break;
    case 'i':
    case 'I':
      AddBigEndian(&buffer, CheckWord(L, 2), 4);
      break;
    case 'l':
      AddBigEndian(&buffer, static_cast<uint64_t>(CheckLongNumber(L, 2)), 8);
      break;
    default: {
      const double value = luaL_checknumber(L, 2);
      char bytes[sizeof value];
      std::memcpy(bytes, &value, sizeof value);
      luaL_addlstring(&buffer, bytes, sizeof bytes);
      break;
    }
  }
  luaL_pushresult(&buffer);
  return 1;
}

// Byte width of an unpack format code; 0 for an unknown code.
size_t UnpackWidth(char code) {
  switch (code) {
    case 'c':
    case 'C':
      return 1;
    case 's':
      return 2;
    case 'i':
    case 'I':
      return 4;
    case 'l':
    case 'd':
      return 8;
    default:
      return 0;
  }
}

uint64_t ReadBigEndian(const char* data, size_t width) {
  uint64_t bits = 0;
  for (size_t i = 0; i < width; ++i) bits = (bits << 8) | static_cast<unsigned char>(data[i]);
  return bits;
}

// bunpack(format, data): `data` must be exactly the format's size.
int Unpack(lua_State* L) {
  const char code = CheckFormat(L);
  size_t length = 0;
  const char* data = luaL_checklstring(L, 2, &length);
  const size_t width = UnpackWidth(code);
  if (width == 0) InvalidFormat(L);
  luaL_argcheck(L, length == width, 1, "Invalid input string size.");
  const uint64_t bits = ReadBigEndian(data, width);
  switch (code) {
    case 'c':
      PushResult(L, static_cast<int8_t>(bits));
      break;
    case 'C':
      PushResult(L, static_cast<uint8_t>(bits));
      break;
    case 's':
      PushResult(L, static_cast<int16_t>(bits));
      break;
    case 'i':
      PushResult(L, static_cast<int32_t>(bits));
      break;
    case 'I':
      PushResult(L, static_cast<uint32_t>(bits));
      break;
    case 'l':
      PushLongNumber(L, static_cast<int64_t>(bits));
      break;
    default: {
      double value = 0;
      std::memcpy(&value, data, sizeof value);
      PushResult(L, value);
      break;
    }
  }
  return 1;
}

int Int32ToZigzag(lua_State* L) {
  const uint32_t n = CheckWord(L, 1);
  const uint32_t sign = (n >> 31) != 0 ? UINT32_MAX : 0;
  PushResult(L, (n << 1) ^ sign);
  return 1;
}

int ZigzagToInt32(lua_State* L) {
  const uint32_t z = CheckWord(L, 1);
  PushResult(L, static_cast<int32_t>((z >> 1) ^ (0u - (z & 1))));
  return 1;
}

// Stored signed: zigzag values of 2^63 or more read as negative long numbers.
int Int64ToZigzag(lua_State* L) {
  const auto n = static_cast<uint64_t>(CheckLongNumber(L, 1));
  const uint64_t sign = (n >> 63) != 0 ? UINT64_MAX : 0;
  PushLongNumber(L, static_cast<int64_t>((n << 1) ^ sign));
  return 1;
}

// Halves with an arithmetic shift, so only inputs from 0 to 2^63-1 decode right: the scripts' protocol
// code relies on this exact result.
int ZigzagToInt64(lua_State* L) {
  const int64_t z = CheckLongNumber(L, 1);
  PushLongNumber(L, (z >> 1) ^ -(z & 1));
  return 1;
}

// Seven bits per byte, least significant group first, bit 7 set on all but the last.
void PushVarint(lua_State* L, uint64_t n) {
  char bytes[kMaxVarintBytes];
  int count = 0;
  do {
    const auto group = static_cast<unsigned char>(n & 0x7f);
    n >>= 7;
    bytes[count++] = static_cast<char>(n != 0 ? (group | 0x80) : group);
  } while (n != 0);
  lua_pushlstring(L, bytes, static_cast<size_t>(count));
}

int ToVarint32(lua_State* L) {
  PushVarint(L, CheckWord(L, 1));
  return 1;
}

int ToVarint64(lua_State* L) {
  PushVarint(L, static_cast<uint64_t>(CheckLongNumber(L, 1)));
  return 1;
}

// fromVarint64(byte, shift, acc): ORs the byte's low 7 bits, shifted, into `acc`; answers 1 and
// the raw sum while bit 7 of the byte is set, else 0 and the zigzag-decoded sum.
int FromVarint64(lua_State* L) {
  const uint32_t byte = CheckNumberBits(L, 1) & 0xff;
  const uint32_t shift = static_cast<uint32_t>(TruncateToInt32(luaL_checknumber(L, 2))) & 63;
  const auto acc = static_cast<uint64_t>(CheckLongNumber(L, 3));
  const uint64_t sum = acc | (static_cast<uint64_t>(byte & 0x7f) << shift);
  const bool more = (byte & 0x80) != 0;
  PushResult(L, more ? 1 : 0);
  PushLongNumber(L, static_cast<int64_t>(more ? sum : (sum >> 1) ^ (0 - (sum & 1))));
  return 2;
}

// packMesgType(ver, verMask, type, shift, typeMask) in 32-bit arithmetic.
int PackMesgType(lua_State* L) {
  const uint32_t ver = CheckWord(L, 1);
  const uint32_t verMask = CheckWord(L, 2);
  const uint32_t type = CheckWord(L, 3);
  const uint32_t shift = CheckWord(L, 4) & 31;
  const uint32_t typeMask = CheckWord(L, 5);
  PushResult(L, static_cast<int32_t>((ver & verMask) | ((type << shift) & typeMask)));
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
    {"fromVarint64", &FromVarint64},
    {"packMesgType", &PackMesgType},
    {nullptr, nullptr},
};

}  // namespace

int luaopen_libluabpack(lua_State* L) {
  luaL_newlib(L, kFunctions);
  return 1;
}

}  // namespace qv::native
