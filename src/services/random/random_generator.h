// The base interface of the random generators: the draws that generic helpers (see
// random_extensions.h) need of any generator. Implementations are not thread-safe.
#pragma once

#include <cstdint>
#include <span>

namespace qv {

class RandomGenerator {
 public:
  virtual ~RandomGenerator() = default;
  // A value in [0, 2^31 - 1).
  virtual int32_t Next() = 0;
  // A value in [minValue, maxValue); raises ArgumentOutOfRangeError unless minValue < maxValue.
  virtual int32_t Next(int32_t minValue, int32_t maxValue) = 0;
  // A value in [0, maxValue); raises ArgumentOutOfRangeError unless maxValue > 0.
  virtual int32_t Next(int32_t maxValue) = 0;
  // A value in [0, 1).
  virtual double NextDouble() = 0;
  // Fills the whole buffer with random bytes.
  virtual void NextBytes(std::span<uint8_t> buffer) = 0;
};

}  // namespace qv
