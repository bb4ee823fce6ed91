/*
 * Tests, builds and rounds up to powers of two and counts leading zeros, in matching 32- and
 * 64-bit pairs. Rounding and counting rest on the header's table-based logarithms, whose results
 * for 0 would be wrong here, so those methods deal with 0 before calling them.
 */
#include "services/random/math_utils.h"

#include <string>

#include "services/random/argument_error.h"

namespace qv {

namespace {
// Unsigned arithmetic so that the most negative value needs no special case.
template <class U>
bool HasOneBit(U x) {
  // x & (x - 1) clears the lowest set bit: 8 & 7 is 0, while 12 & 11 leaves 8. Zero would pass
  // that test too, so it is ruled out first.
  return x != 0 && (x & (x - 1)) == 0;
}
}  // namespace

bool MathUtils::IsPowerOfTwo(int32_t x) { return HasOneBit(static_cast<uint32_t>(x)); }
bool MathUtils::IsPowerOfTwo(int64_t x) { return HasOneBit(static_cast<uint64_t>(x)); }

int32_t MathUtils::PowerOfTwo(int32_t exponent) {
  if (exponent < 0 || exponent > 30)
    throw ArgumentOutOfRangeError("exponent", std::to_string(exponent), "exponent must be in [0, 30]");
  return int32_t{1} << exponent;
}

int64_t MathUtils::PowerOfTwo(int64_t exponent) {
  if (exponent < 0 || exponent > 62)
    throw ArgumentOutOfRangeError("exponent", std::to_string(exponent), "exponent must be in [0, 62]");
  return int64_t{1} << exponent;
}

int32_t MathUtils::CeilingToPowerOfTwo(int32_t x) {
  if (x < 0 || x > (int32_t{1} << 30)) throw ArgumentOutOfRangeError("x", std::to_string(x), "x must be in [0, 2^30]");
  // For 5, Log2Ceiling gives 3 and the result is 8; for 8 it also gives 3, so a power of two stays
  // as it is.
  return x == 0 ? 0 : int32_t{1} << Log2Ceiling(static_cast<uint32_t>(x));
}

int64_t MathUtils::CeilingToPowerOfTwo(int64_t x) {
  if (x < 0 || x > (int64_t{1} << 62)) throw ArgumentOutOfRangeError("x", std::to_string(x), "x must be in [0, 2^62]");
  return x == 0 ? 0 : int64_t{1} << Log2Ceiling(static_cast<uint64_t>(x));
}

int MathUtils::LeadingZeroCount(uint32_t x) { return x == 0 ? 32 : 31 - Log2(x); }
int MathUtils::LeadingZeroCount(uint64_t x) { return x == 0 ? 64 : 63 - Log2(x); }

}  // namespace qv
