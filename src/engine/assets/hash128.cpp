/*
 * Converts a 128-bit hash between two integers, sixteen bytes and hexadecimal text. Bytes run from
 * most to least significant, so text and byte order agree.
 */
#include "engine/assets/hash128.h"

namespace engine {

namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

Hash128::Hash128(uint64_t high, uint64_t low) {
  for (int i = 0; i < 8; ++i) {
    // At i = 0 the shift is 56, which takes the top byte; a low half of 1 therefore ends up in
    // byte 15.
    bytes_[static_cast<size_t>(i)] = static_cast<uint8_t>(high >> (56 - 8 * i));
    bytes_[static_cast<size_t>(8 + i)] = static_cast<uint8_t>(low >> (56 - 8 * i));
  }
}

Hash128 Hash128::Parse(std::string_view text) {
  if (text.size() != 32) return {};
  std::array<uint8_t, 16> bytes{};
  for (size_t i = 0; i < 16; ++i) {
    int hi = HexValue(text[2 * i]);
    int lo = HexValue(text[2 * i + 1]);
    // Tested before combining, as -1 would corrupt the byte. "a7" gives 10 << 4 | 7 = 167.
    if (hi < 0 || lo < 0) return {};
    bytes[i] = static_cast<uint8_t>(hi << 4 | lo);
  }
  return Hash128(bytes);
}

std::string Hash128::ToString() const {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text(32, '0');
  for (size_t i = 0; i < 16; ++i) {
    text[2 * i] = kDigits[bytes_[i] >> 4];
    text[2 * i + 1] = kDigits[bytes_[i] & 15];
  }
  return text;
}

bool Hash128::isValid() const {
  for (uint8_t b : bytes_)
    if (b != 0) return true;
  return false;
}

}  // namespace engine
