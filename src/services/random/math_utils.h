// Bit operations on 32- and 64-bit integers: powers of two, base-2 logarithms by De Bruijn
// multiplication and leading-zero counts. Stateless; any thread.
#pragma once

#include <array>
#include <cstdint>

namespace qv {

namespace detail {
// Position tables of the De Bruijn multiplications, built from their definition.
constexpr std::array<int, 32> MakeLog2Table32() {
  std::array<int, 32> table{};
  for (int k = 0; k < 32; ++k) {
    uint32_t smeared = 0xFFFFFFFFu >> (31 - k);  // 2^(k+1) - 1
    table[(smeared * 0x07C4ACDDu) >> 27] = k;
  }
  return table;
}
constexpr std::array<int, 64> MakeLog2Table64() {
  std::array<int, 64> table{};
  for (int k = 0; k < 64; ++k) table[((uint64_t{1} << k) * 0x07EDD5E59A4E28C2ull) >> 58] = k;
  return table;
}
}  // namespace detail

class MathUtils {
 public:
  // Index: the top bits of the De Bruijn product; value: the base-2 logarithm.
  static constexpr std::array<int, 32> _log2_32 = detail::MakeLog2Table32();
  static constexpr std::array<int, 64> _log2_64 = detail::MakeLog2Table64();

  // Exactly one bit set; the most negative value counts.
  static bool IsPowerOfTwo(int32_t x);
  static bool IsPowerOfTwo(int64_t x);
  // 2^exponent for 0..30 (32-bit) or 0..62 (64-bit); other exponents raise ArgumentOutOfRangeError.
  static int32_t PowerOfTwo(int32_t exponent);
  static int64_t PowerOfTwo(int64_t exponent);
  // The smallest power of two >= x for 1..2^30 (2^62); 0 gives 0; other values raise
  // ArgumentOutOfRangeError.
  static int32_t CeilingToPowerOfTwo(int32_t x);
  static int64_t CeilingToPowerOfTwo(int64_t x);
  // floor(log2 x); 0 gives 0 (32-bit) and 63 (64-bit), as the tables fall out.
  static int Log2(uint32_t x);
  static int Log2(uint64_t x);
  // ceil(log2 x); 0 gives 1 (32-bit) and 64 (64-bit).
  static int Log2Ceiling(uint32_t x);
  static int Log2Ceiling(uint64_t x);
  // Leading zero bits; 32 (64) for 0.
  static int LeadingZeroCount(uint32_t x);
  static int LeadingZeroCount(uint64_t x);
};

inline int MathUtils::Log2(uint32_t x) {
  x |= x >> 1;
  x |= x >> 2;
  x |= x >> 4;
  x |= x >> 8;
  x |= x >> 16;
  return _log2_32[(x * 0x07C4ACDDu) >> 27];
}

inline int MathUtils::Log2(uint64_t x) {
  x |= x >> 1;
  x |= x >> 2;
  x |= x >> 4;
  x |= x >> 8;
  x |= x >> 16;
  x |= x >> 32;
  x -= x >> 1;  // only the top bit is left
  return _log2_64[(x * 0x07EDD5E59A4E28C2ull) >> 58];
}

inline int MathUtils::Log2Ceiling(uint32_t x) {
  int log = Log2(x);
  return (uint32_t{1} << log) == x ? log : log + 1;
}

inline int MathUtils::Log2Ceiling(uint64_t x) {
  int log = Log2(x);
  return (uint64_t{1} << log) == x ? log : log + 1;
}

}  // namespace qv
