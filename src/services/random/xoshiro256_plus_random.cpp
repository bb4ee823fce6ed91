/*
 * Seeds the four state words and turns the generator's 64-bit outputs into bounded integers, bytes
 * and high-resolution doubles. Each draw steps a local copy of the state and stores it back before
 * returning, so a path that skips the store would repeat the same outputs. Bounded draws take the
 * top bits of an output and retry until the value fits, which keeps every value equally likely but
 * makes the number of steps vary.
 */
#include "services/random/xoshiro256_plus_random.h"

#include <chrono>
#include <cmath>
#include <limits>
#include <string>

#include "services/random/argument_error.h"
#include "services/random/math_utils.h"

namespace qv {

namespace {
// 100-nanosecond ticks from 0001-01-01 to 1970-01-01.
constexpr int64_t kUnixEpochTicks = 621'355'968'000'000'000;

uint64_t UtcTicksNow() {
  auto since_epoch = std::chrono::system_clock::now().time_since_epoch();
  using Ticks = std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>;
  return static_cast<uint64_t>(kUnixEpochTicks + std::chrono::duration_cast<Ticks>(since_epoch).count());
}
}  // namespace

Xoshiro256PlusRandom::Xoshiro256PlusRandom() {
  uint64_t ticks = UtcTicksNow();
  // The time goes through one splitmix64 step first, so the state differs from what the seed
  // constructor makes of the same ticks.
  Reinitialise(NextSeed(ticks));
}

Xoshiro256PlusRandom::Xoshiro256PlusRandom(uint64_t seed) { Reinitialise(seed); }

void Xoshiro256PlusRandom::Reinitialise(uint64_t seed) {
  // NextSeed advances the local `seed` on each call. Different inputs give different outputs, so
  // at most one of the four words can be 0; an all-zero state would yield zeros forever.
  for (uint64_t& word : state_) word = NextSeed(seed);
}

uint64_t Xoshiro256PlusRandom::NextSeed(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

uint32_t Xoshiro256PlusRandom::SampleBelow(State& s, uint32_t n) {
  // For n = 5 the top 3 bits give 0..7, and 5, 6 and 7 are drawn again. More than half of the
  // candidates fit for any n, and a power of two never retries. n = 1 would make the shift 64,
  // which is undefined, so callers handle it themselves.
  const int shift = 64 - MathUtils::Log2Ceiling(n);
  uint32_t value;
  do {
    value = static_cast<uint32_t>(Step(s) >> shift);
  } while (value >= n);
  return value;
}

uint64_t Xoshiro256PlusRandom::SampleBelow(State& s, uint64_t n) {
  const int shift = 64 - MathUtils::Log2Ceiling(n);
  uint64_t value;
  do {
    value = Step(s) >> shift;
  } while (value >= n);
  return value;
}

int32_t Xoshiro256PlusRandom::Next() {
  constexpr uint32_t kMax = 0x7FFFFFFF;
  State s = state_;
  uint32_t value;
  do {
    // Keeps the low 31 bits, and draws again on 2^31 - 1 because the result must stay below it.
    value = static_cast<uint32_t>(Step(s)) & kMax;
  } while (value == kMax);
  state_ = s;
  return static_cast<int32_t>(value);
}

int32_t Xoshiro256PlusRandom::Next(int32_t maxValue) {
  if (maxValue <= 0) throw ArgumentOutOfRangeError("maxValue", std::to_string(maxValue), "maxValue must be > 0");
  // Returns without stepping the generator, so this call does not move the sequence on.
  if (maxValue == 1) return 0;
  State s = state_;
  uint32_t value = SampleBelow(s, static_cast<uint32_t>(maxValue));
  state_ = s;
  return static_cast<int32_t>(value);
}

int32_t Xoshiro256PlusRandom::Next(int32_t minValue, int32_t maxValue) {
  if (minValue >= maxValue)
    throw ArgumentOutOfRangeError("maxValue", std::to_string(maxValue), "maxValue must be > minValue");
  // Taken in 64 bits because the full int32_t span, 2^32 - 1, does not fit in 32 signed bits.
  const int64_t range = int64_t{maxValue} - minValue;
  // A range of one value needs no draw; sampling zero bits would shift a word by 64.
  if (range == 1) return minValue;
  State s = state_;
  int64_t offset = range <= std::numeric_limits<int32_t>::max()
                       ? SampleBelow(s, static_cast<uint32_t>(range))
                       : static_cast<int64_t>(SampleBelow(s, static_cast<uint64_t>(range)));
  state_ = s;
  return static_cast<int32_t>(minValue + offset);
}

void Xoshiro256PlusRandom::NextBytes(std::span<uint8_t> buffer) {
  State s = state_;
  size_t i = 0;
  for (; i + 8 <= buffer.size(); i += 8) {
    uint64_t out = Step(s);
    // Shifting instead of copying memory gives the same bytes on any machine.
    for (int b = 0; b < 8; ++b) buffer[i + b] = static_cast<uint8_t>(out >> (8 * b));
  }
  if (i < buffer.size()) {
    // The unused high bytes are dropped, so two calls for 3 bytes take two steps where one call
    // for 6 takes one.
    uint64_t out = Step(s);
    for (int b = 0; i < buffer.size(); ++i, ++b) buffer[i] = static_cast<uint8_t>(out >> (8 * b));
  }
  state_ = s;
}

double Xoshiro256PlusRandom::NextDoubleHighRes() {
  State s = state_;
  int exponent = -64;
  uint64_t x = Step(s);
  while (x == 0) {
    exponent -= 64;
    // Each zero word adds 64 leading zero bits to the fraction. After 16 of them the exponent is
    // -1088, below the smallest subnormal 2^-1074, and the result is 0.
    if (exponent < -1074) {
      state_ = s;
      return 0;
    }
    x = Step(s);
  }
  int zeros = MathUtils::LeadingZeroCount(x);
  // Moves the top set bit to bit 63 and fills the gap from a fresh output: 3 leading zeros turn
  // exponent -64 into -67 and bring in 3 new bits. Without the test, zeros = 0 would shift by 64,
  // which is undefined.
  if (zeros > 0) {
    exponent -= zeros;
    x = (x << zeros) | (Step(s) >> (64 - zeros));
  }
  state_ = s;
  // A word within 2^10 of 2^64 rounds up to 2^64 when converted; keep the result below 1.
  double value = std::ldexp(static_cast<double>(x | 1), exponent);
  return value < 1.0 ? value : std::nextafter(1.0, 0.0);
}

}  // namespace qv
