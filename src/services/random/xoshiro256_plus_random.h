// A fast general-purpose generator: xoshiro256+ seeded through splitmix64. Not for secrets.
// One instance must not be used by several threads at once (RandomExtensions::Instance gives
// each thread its own).
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "services/random/random_generator.h"

namespace qv {

class Xoshiro256PlusRandom final : public RandomGenerator {
 public:
  static constexpr double INCR_DOUBLE = 0x1.0p-53;
  static constexpr float INCR_FLOAT = 0x1.0p-24f;

  // Seeded from the current UTC time (100-nanosecond ticks since the year 1).
  Xoshiro256PlusRandom();
  explicit Xoshiro256PlusRandom(uint64_t seed);

  // The state becomes the first four splitmix64 outputs from `seed`.
  void Reinitialise(uint64_t seed);
  // One splitmix64 step: advances `x` and returns its output.
  static uint64_t NextSeed(uint64_t& x);
  static constexpr uint64_t RotateLeft(uint64_t x, int k) { return (x << (k & 63)) | (x >> ((64 - k) & 63)); }

  int32_t Next() override;
  int32_t Next(int32_t minValue, int32_t maxValue) override;
  int32_t Next(int32_t maxValue) override;
  // (output >> 11) * 2^-53.
  double NextDouble() override { return static_cast<double>(NextULong() >> 11) * INCR_DOUBLE; }
  // Eight bytes per output, little-endian; a partial last group takes the low bytes of one more.
  void NextBytes(std::span<uint8_t> buffer) override;

  // (output >> 40) * 2^-24, in [0, 1).
  float NextFloat() { return static_cast<float>(NextULong() >> 40) * INCR_FLOAT; }
  uint32_t NextUInt() { return static_cast<uint32_t>(NextULong()); }
  // The top 31 bits.
  int32_t NextInt() { return static_cast<int32_t>(NextULong() >> 33); }
  uint64_t NextULong() {
    State s = state_;
    uint64_t out = Step(s);
    state_ = s;
    return out;
  }
  bool NextBool() { return (NextULong() >> 63) == 0; }
  uint8_t NextByte() { return static_cast<uint8_t>(NextULong() >> 56); }
  // A double in [0, 1) with all fraction bits random at every magnitude, down to the subnormals.
  double NextDoubleHighRes();
  // An odd multiple of 2^-53, so strictly inside (0, 1).
  double NextDoubleNonZero() { return static_cast<double>(((NextULong() >> 11) & ~uint64_t{1}) + 1) * INCR_DOUBLE; }

  // The four state words _s0.._s3, for saving and restoring a sequence.
  using State = std::array<uint64_t, 4>;
  const State& state() const { return state_; }
  void set_state(const State& state) { state_ = state; }

 private:
  // One xoshiro256+ step on a local copy of the state: the output is s0 + s3 before advancing.
  static uint64_t Step(State& s) {
    uint64_t out = s[0] + s[3];
    uint64_t t = s[1] << 17;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = RotateLeft(s[3], 45);
    return out;
  }
  // Rejection sampling of the top Log2Ceiling(n) bits until below n (n >= 2).
  static uint32_t SampleBelow(State& s, uint32_t n);
  static uint64_t SampleBelow(State& s, uint64_t n);

  State state_{};
};

}  // namespace qv
