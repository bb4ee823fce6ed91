/*
 * Compares Xoshiro256PlusRandom with an independent model of xoshiro256+ seeded through
 * splitmix64. ReferenceXoshiro supplies the raw 64-bit outputs, and each test derives from them
 * what a draw should return. Both generators must consume the same number of outputs, so a surplus
 * or missing draw shows as a mismatch further on. Where particular outputs are needed, set_state
 * builds the state directly. The remaining tests cover ranges, argument errors, byte filling and
 * the limits of the floating-point draws.
 */
#include "services/random/xoshiro256_plus_random.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "services/random/argument_error.h"

namespace {

using qv::Xoshiro256PlusRandom;

// The published algorithms, written out independently of the class under test.
struct ReferenceXoshiro {
  uint64_t a, b, c, d;

  explicit ReferenceXoshiro(uint64_t seed) {
    uint64_t sm = seed;
    auto splitmix = [&sm] {
      sm += 0x9e3779b97f4a7c15;
      uint64_t z = sm;
      z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9;
      z = (z ^ (z >> 27)) * 0x94d049bb133111eb;
      return z ^ (z >> 31);
    };
    a = splitmix();
    b = splitmix();
    c = splitmix();
    d = splitmix();
  }

  uint64_t next() {
    // The output is the sum of the old first and last words, so it has to be taken before the
    // state changes.
    const uint64_t result = a + d;
    // The old b is needed again after b itself has been overwritten, so its shifted copy is saved
    // here.
    const uint64_t t = b << 17;
    // The order of these steps matters: c and d take in the old a and b, then b and a take in the
    // new c and d.
    c ^= a;
    d ^= b;
    b ^= c;
    a ^= d;
    c ^= t;
    d = std::rotl(d, 45);
    return result;
  }

  // Top bits until below n, with as many bits as n - 1 needs.
  uint64_t below(uint64_t n) {
    // For n = 100 this is 7 bits: values 0 to 127, of which 100 to 127 are drawn again. n must be
    // at least 2, because n = 1 would need no bits and shift by 64.
    const int bits = std::bit_width(n - 1);
    for (;;) {
      uint64_t v = next() >> (64 - bits);
      if (v < n) return v;
    }
  }
};

int32_t ArgumentErrorOf(auto&& call, std::string* message = nullptr) {
  try {
    call();
  } catch (const qv::ArgumentOutOfRangeError& e) {
    EXPECT_EQ(e.paramName(), "maxValue");
    if (message) *message = e.message();
    // Returns the reported value as a number, so a caller can compare it with the argument it
    // passed.
    return std::stoi(e.actualValue());
  }
  // The failure is recorded explicitly, since the 0 returned below is also the right answer for
  // Next(0).
  ADD_FAILURE() << "no argument error";
  return 0;
}

TEST(Xoshiro256PlusRandomTest, SeedsThroughSplitmix64) {
  Xoshiro256PlusRandom rnd(0);
  // The published first outputs of splitmix64 from state 0.
  const Xoshiro256PlusRandom::State expected{0xe220a8397b1dcdafull, 0x6e789e6aa1b965f4ull, 0x06c45d188009454full,
                                             0xf88bb8a8724c81ecull};
  EXPECT_EQ(rnd.state(), expected);
  EXPECT_EQ(rnd.NextULong(), expected[0] + expected[3]);

  uint64_t x = 0;
  // NextSeed advances its argument, so the second call yields the second word of the state.
  EXPECT_EQ(Xoshiro256PlusRandom::NextSeed(x), expected[0]);
  EXPECT_EQ(Xoshiro256PlusRandom::NextSeed(x), expected[1]);

  // Seeding again after a draw must bring back the full starting state.
  rnd.Reinitialise(0);
  EXPECT_EQ(rnd.state(), expected);
  // The top bit wraps around to bit 0 and bit 0 moves to bit 1, which makes 3. A rotation by 64
  // must change nothing, although a plain shift by 64 is undefined in C++.
  EXPECT_EQ(Xoshiro256PlusRandom::RotateLeft(0x8000000000000001ull, 1), 3u);
  EXPECT_EQ(Xoshiro256PlusRandom::RotateLeft(5, 64), 5u);
}

TEST(Xoshiro256PlusRandomTest, OutputsFollowThePublishedAlgorithm) {
  for (uint64_t seed : {uint64_t{0}, uint64_t{1}, uint64_t{0xdeadbeef}, std::numeric_limits<uint64_t>::max()}) {
    Xoshiro256PlusRandom rnd(seed);
    ReferenceXoshiro ref(seed);
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(rnd.NextULong(), ref.next()) << "seed " << seed << " draw " << i;
  }
}

TEST(Xoshiro256PlusRandomTest, EachDrawKindTakesItsBitsOfOneOutput) {
  // Results are compared as double, which holds every 32-bit integer and 53-bit fraction exactly,
  // so one table serves all kinds.
  struct Kind {
    const char* name;
    double (*draw)(Xoshiro256PlusRandom&);
    double (*expected)(uint64_t);
  };
  const Kind kinds[] = {
      {"NextDouble", [](Xoshiro256PlusRandom& r) { return r.NextDouble(); },
       [](uint64_t o) { return std::ldexp(static_cast<double>(o >> 11), -53); }},
      {"NextFloat", [](Xoshiro256PlusRandom& r) { return double{r.NextFloat()}; },
       [](uint64_t o) { return double{std::ldexp(static_cast<float>(o >> 40), -24)}; }},
      {"NextUInt", [](Xoshiro256PlusRandom& r) { return double(r.NextUInt()); },
       [](uint64_t o) { return double(o & 0xffffffffu); }},
      {"NextInt", [](Xoshiro256PlusRandom& r) { return double(r.NextInt()); },
       [](uint64_t o) { return double(o / (uint64_t{1} << 33)); }},
      {"NextBool", [](Xoshiro256PlusRandom& r) { return double(r.NextBool()); },
       [](uint64_t o) { return double(o < (uint64_t{1} << 63)); }},
      {"NextByte", [](Xoshiro256PlusRandom& r) { return double(r.NextByte()); },
       [](uint64_t o) { return double(o / (uint64_t{1} << 56)); }},
      {"Next", [](Xoshiro256PlusRandom& r) { return double(r.Next()); },
       [](uint64_t o) { return double(o % (uint64_t{1} << 31)); }},
  };
  for (const Kind& kind : kinds) {
    Xoshiro256PlusRandom rnd(42);
    ReferenceXoshiro ref(42);
    for (int i = 0; i < 200; ++i) {
      uint64_t out = ref.next();
      // Next rejects an output whose low 31 bits are all ones, so the reference has to skip it too
      // or it would fall one output behind.
      if (std::string(kind.name) == "Next" && (out & 0x7fffffff) == 0x7fffffff) out = ref.next();
      ASSERT_EQ(kind.draw(rnd), kind.expected(out)) << kind.name << " draw " << i;
    }
  }
}

TEST(Xoshiro256PlusRandomTest, NextDrawsAgainWhenTheLow31BitsAreAllOnes) {
  Xoshiro256PlusRandom rnd;
  // s0 + s3 = 0x7fffffff makes the first output's low bits all ones.
  rnd.set_state({0x7fffffff, 3, 5, 0});
  Xoshiro256PlusRandom twin;
  twin.set_state(rnd.state());
  // Throws away the output that Next must reject, so the twin's following output is the expected
  // answer.
  twin.NextULong();
  const auto second = static_cast<int32_t>(twin.NextULong() & 0x7fffffff);
  EXPECT_EQ(rnd.Next(), second);
  // Equal states show that exactly two outputs were used.
  EXPECT_EQ(rnd.state(), twin.state());
}

TEST(Xoshiro256PlusRandomTest, NextBelowMaxUsesRejectionSamplingOfTheTopBits) {
  // Powers of two never reject a draw, while (1 << 30) + 1 needs 31 bits and rejects almost half
  // of them, which exercises the loop.
  for (int32_t max : {2, 3, 7, 100, 1 << 20, (1 << 30) + 1, std::numeric_limits<int32_t>::max()}) {
    Xoshiro256PlusRandom rnd(7);
    ReferenceXoshiro ref(7);
    for (int i = 0; i < 300; ++i) ASSERT_EQ(rnd.Next(max), static_cast<int32_t>(ref.below(max))) << max;
  }
}

TEST(Xoshiro256PlusRandomTest, NextInARangeUsesThe32Or64BitSampling) {
  struct Case {
    int32_t min, max;
  };
  const Case cases[] = {{-5, 5},
                        {10, 12},
                        {0, std::numeric_limits<int32_t>::max()},
                        {-1, std::numeric_limits<int32_t>::max()},  // 2^31: the 64-bit form
                        {std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()}};
  for (const Case& c : cases) {
    Xoshiro256PlusRandom rnd(99);
    ReferenceXoshiro ref(99);
    // Widening before the subtraction matters: the full range spans 2^32 - 1, which overflows
    // int32_t.
    const uint64_t range = static_cast<uint64_t>(int64_t{c.max} - c.min);
    for (int i = 0; i < 300; ++i)
      ASSERT_EQ(rnd.Next(c.min, c.max), static_cast<int32_t>(c.min + static_cast<int64_t>(ref.below(range))))
          << c.min << ".." << c.max;
  }

  // The full 32-bit range reaches both halves.
  Xoshiro256PlusRandom rnd(5);
  bool negative = false, positive = false;
  for (int i = 0; i < 100; ++i) {
    int32_t v = rnd.Next(std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
    // Each outer quarter of the range is tested, so values gathered around zero would not pass.
    negative |= v < -(1 << 30);
    positive |= v > (1 << 30);
  }
  EXPECT_TRUE(negative && positive);
}

TEST(Xoshiro256PlusRandomTest, SingleValueRangesNeedNoDraw) {
  Xoshiro256PlusRandom rnd(3);
  // An unchanged state proves that no output was used, which an equal result alone would not show.
  const auto before = rnd.state();
  EXPECT_EQ(rnd.Next(1), 0);
  EXPECT_EQ(rnd.Next(4, 5), 4);
  EXPECT_EQ(rnd.Next(std::numeric_limits<int32_t>::max() - 1, std::numeric_limits<int32_t>::max()),
            std::numeric_limits<int32_t>::max() - 1);
  EXPECT_EQ(rnd.Next(std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::min() + 1),
            std::numeric_limits<int32_t>::min());
  EXPECT_EQ(rnd.state(), before);
}

TEST(Xoshiro256PlusRandomTest, EmptyRangesFailWithTheArgumentAndItsValue) {
  Xoshiro256PlusRandom rnd(3);
  std::string message;
  EXPECT_EQ(ArgumentErrorOf([&] { rnd.Next(0); }, &message), 0);
  EXPECT_EQ(message, "maxValue must be > 0");
  EXPECT_EQ(ArgumentErrorOf([&] { rnd.Next(-5); }), -5);
  // The upper bound is excluded, so 3 to 3 holds no value. Reversed bounds, as in 9 to 2 below,
  // are an error too and are not swapped.
  EXPECT_EQ(ArgumentErrorOf([&] { rnd.Next(3, 3); }, &message), 3);
  EXPECT_EQ(message, "maxValue must be > minValue");
  EXPECT_EQ(ArgumentErrorOf([&] { rnd.Next(9, 2); }), 2);
}

TEST(Xoshiro256PlusRandomTest, NextBytesFillsEightBytesPerOutputLittleEndian) {
  for (size_t size : {size_t{0}, size_t{3}, size_t{8}, size_t{11}, size_t{16}}) {
    Xoshiro256PlusRandom rnd(11);
    ReferenceXoshiro ref(11);
    // The filler makes a byte that was left unwritten stand out.
    std::vector<uint8_t> bytes(size, 0xAA);
    rnd.NextBytes(bytes);
    std::vector<uint8_t> expected;
    while (expected.size() < size) {
      uint64_t out = ref.next();
      // Low bytes come first, and what is left of the last output is dropped: 11 bytes use one
      // whole output and three bytes of a second.
      for (int b = 0; b < 8 && expected.size() < size; ++b) expected.push_back((out >> (8 * b)) & 0xff);
    }
    EXPECT_EQ(bytes, expected) << size;
    EXPECT_EQ(rnd.NextULong(), ref.next()) << "one output per group, " << size;
  }
}

TEST(Xoshiro256PlusRandomTest, HighResolutionDoublesFollowTheNormalisingAlgorithm) {
  Xoshiro256PlusRandom rnd(21);
  ReferenceXoshiro ref(21);
  for (int i = 0; i < 500; ++i) {
    // The output is read as a 64-bit fraction, x * 2^e, so e starts at -64 and falls by another 64
    // for each zero output.
    int e = -64;
    uint64_t x = ref.next();
    while (x == 0) {
      e -= 64;
      x = ref.next();
    }
    // Leading zeros are shifted out and refilled from a second output for full precision: x = 2^61
    // has two, so e becomes -66. Without any, nothing is drawn, and the guard also avoids a shift
    // by 64.
    if (int z = std::countl_zero(x); z > 0) {
      e -= z;
      x = (x << z) | (ref.next() >> (64 - z));
    }
    // Setting the lowest bit keeps the rounding to 53 bits from seeing an exact tie.
    double expected = std::ldexp(static_cast<double>(x | 1), e);
    // Values near the top can round up to 1.0 and are replaced by the largest double below it.
    ASSERT_EQ(rnd.NextDoubleHighRes(), expected < 1.0 ? expected : std::nextafter(1.0, 0.0)) << i;
  }
}

TEST(Xoshiro256PlusRandomTest, HighResolutionDoublesStayBelowOneAndEndOnAZeroState) {
  Xoshiro256PlusRandom rnd;
  rnd.set_state({~uint64_t{0}, 0, 0, 0});  // first output 2^64 - 1 would round to 1.0
  double v = rnd.NextDoubleHighRes();
  EXPECT_LT(v, 1.0);
  EXPECT_GT(v, 0.99);

  // An all-zero state reproduces itself, so waiting for a nonzero output would never end; the
  // method has to give up and return 0.
  rnd.set_state({0, 0, 0, 0});  // outputs are all 0
  EXPECT_EQ(rnd.NextDoubleHighRes(), 0.0);
  // Even a zero output gives 2^-53 here, which keeps the result above 0.
  EXPECT_EQ(rnd.NextDoubleNonZero(), 0x1.0p-53);
}

TEST(Xoshiro256PlusRandomTest, DoublesStayInTheirIntervals) {
  Xoshiro256PlusRandom rnd(1234);
  for (int i = 0; i < 10000; ++i) {
    double d = rnd.NextDouble();
    ASSERT_TRUE(d >= 0 && d < 1);
    double n = rnd.NextDoubleNonZero();
    ASSERT_TRUE(n > 0 && n < 1);
    float f = rnd.NextFloat();
    // The largest float draw is 1 - 2^-24, which a float holds exactly, so it cannot round up to
    // 1.
    ASSERT_TRUE(f >= 0 && f < 1);
  }
}

}  // namespace
