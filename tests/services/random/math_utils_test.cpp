/*
 * Checks the bit tricks of MathUtils against the standard library's std::bit_width and
 * std::countl_zero, in 32 and 64 bits. EdgeValues supplies the inputs for the logarithms, while
 * powers of two and argument errors use hand-picked cases at the limits of each type. Results for
 * zero are pinned on their own, since the two widths answer differently there.
 */
#include "services/random/math_utils.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <vector>

#include "services/random/argument_error.h"

namespace {

using qv::MathUtils;

// Values around every power of two, where off-by-one faults live.
template <class U>
std::vector<U> EdgeValues() {
  // Small values repeat, as k = 1 yields 1, 2 and 3 again; that only costs a few extra checks.
  std::vector<U> out{0, 1, 2, 3, std::numeric_limits<U>::max()};
  // Starting at 1 and stopping below digits keeps the shift in range and p + 1 from overflowing:
  // the last 32-bit p is 2^31.
  for (int k = 1; k < std::numeric_limits<U>::digits; ++k) {
    U p = U{1} << k;
    out.insert(out.end(), {static_cast<U>(p - 1), p, static_cast<U>(p + 1)});
  }
  return out;
}

TEST(MathUtilsTest, DeBruijnTablesBeginAsPublished) {
  EXPECT_EQ((std::vector<int>(MathUtils::_log2_32.begin(), MathUtils::_log2_32.begin() + 8)),
            (std::vector<int>{0, 9, 1, 10, 13, 21, 2, 29}));
  EXPECT_EQ((std::vector<int>(MathUtils::_log2_64.begin(), MathUtils::_log2_64.begin() + 8)),
            (std::vector<int>{63, 0, 58, 1, 59, 47, 53, 2}));
}

TEST(MathUtilsTest, LogarithmsAndLeadingZerosMatchPlainBitCounting) {
  for (uint32_t x : EdgeValues<uint32_t>()) {
    // Zero has no logarithm; the 32-bit form answers 0 and the 64-bit form 63, the same numbers
    // that begin the two tables above.
    int floor_log = x == 0 ? 0 : std::bit_width(x) - 1;
    // The width of x - 1 is the rounded-up logarithm: 5 gives width(4) = 3, 8 gives width(7) = 3,
    // and 1 gives 0. For x = 0 the subtraction would wrap, hence the separate case.
    int ceil_log = x == 0 ? 1 : std::bit_width(x - 1);
    EXPECT_EQ(MathUtils::Log2(x), floor_log) << x;
    EXPECT_EQ(MathUtils::Log2Ceiling(x), ceil_log) << x;
    EXPECT_EQ(MathUtils::LeadingZeroCount(x), std::countl_zero(x)) << x;
  }
  for (uint64_t x : EdgeValues<uint64_t>()) {
    int floor_log = x == 0 ? 63 : std::bit_width(x) - 1;
    int ceil_log = x == 0 ? 64 : std::bit_width(x - 1);
    EXPECT_EQ(MathUtils::Log2(x), floor_log) << x;
    EXPECT_EQ(MathUtils::Log2Ceiling(x), ceil_log) << x;
    EXPECT_EQ(MathUtils::LeadingZeroCount(x), std::countl_zero(x)) << x;
  }
  EXPECT_EQ(MathUtils::Log2Ceiling(uint32_t{1} << 31), 31);
  EXPECT_EQ(MathUtils::Log2Ceiling((uint32_t{1} << 31) + 1), 32);
}

TEST(MathUtilsTest, PowersOfTwo) {
  struct Case {
    int64_t x;
    bool power32, power64;
  };
  // The smallest int32_t has a single bit set and counts as a power of two in 32 bits; widened to
  // 64 bits, its sign fills the upper half and it no longer does. The smallest int64_t passes in
  // 64 bits for the same reason.
  const Case cases[] = {{0, false, false},
                        {1, true, true},
                        {6, false, false},
                        {-1, false, false},
                        {std::numeric_limits<int32_t>::min(), true, false},
                        {int64_t{1} << 40, false, true},
                        {std::numeric_limits<int64_t>::min(), false, true}};
  for (const Case& c : cases) {
    // Values such as 2^40 do not fit the 32-bit overload and would be cut to something else, so
    // they are checked in 64 bits only.
    if (c.x >= std::numeric_limits<int32_t>::min() && c.x <= std::numeric_limits<int32_t>::max()) {
      EXPECT_EQ(MathUtils::IsPowerOfTwo(static_cast<int32_t>(c.x)), c.power32) << c.x;
    }
    EXPECT_EQ(MathUtils::IsPowerOfTwo(c.x), c.power64) << c.x;
  }

  EXPECT_EQ(MathUtils::PowerOfTwo(int32_t{0}), 1);
  EXPECT_EQ(MathUtils::PowerOfTwo(int32_t{30}), 1 << 30);
  EXPECT_EQ(MathUtils::PowerOfTwo(int64_t{62}), int64_t{1} << 62);
  EXPECT_EQ(MathUtils::CeilingToPowerOfTwo(int32_t{0}), 0);
  EXPECT_EQ(MathUtils::CeilingToPowerOfTwo(int32_t{1}), 1);
  EXPECT_EQ(MathUtils::CeilingToPowerOfTwo(int32_t{5}), 8);
  // 2^30 is the largest 32-bit input that can be answered; one more would need 2^31, which int32_t
  // cannot hold.
  EXPECT_EQ(MathUtils::CeilingToPowerOfTwo(int32_t{1} << 30), int32_t{1} << 30);
  EXPECT_EQ(MathUtils::CeilingToPowerOfTwo((int64_t{1} << 40) + 1), int64_t{1} << 41);
}

TEST(MathUtilsTest, OutOfRangeArgumentsNameTheArgument) {
  auto param_of = [](auto&& call) {
    try {
      call();
    } catch (const qv::ArgumentOutOfRangeError& e) {
      return e.paramName();
    }
    // Reached when nothing was thrown, so a missing error shows up as a readable mismatch; other
    // exception types pass through and fail the test.
    return std::string("<no error>");
  };
  EXPECT_EQ(param_of([] { MathUtils::PowerOfTwo(int32_t{31}); }), "exponent");
  EXPECT_EQ(param_of([] { MathUtils::PowerOfTwo(int32_t{-1}); }), "exponent");
  EXPECT_EQ(param_of([] { MathUtils::PowerOfTwo(int64_t{63}); }), "exponent");
  EXPECT_EQ(param_of([] { MathUtils::CeilingToPowerOfTwo(int32_t{-1}); }), "x");
  EXPECT_EQ(param_of([] { MathUtils::CeilingToPowerOfTwo((int32_t{1} << 30) + 1); }), "x");
  EXPECT_EQ(param_of([] { MathUtils::CeilingToPowerOfTwo((int64_t{1} << 62) + 1); }), "x");
}

}  // namespace
