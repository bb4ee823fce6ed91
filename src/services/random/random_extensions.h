// Draw operations over any RandomGenerator: hits by percent, random strings, distinct numbers,
// weighted indexes and shuffled copies, plus the per-thread shared generator. Errors of the
// underlying draws (ArgumentOutOfRangeError) reach the caller.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "services/random/random_generator.h"
#include "services/random/xoshiro256_plus_random.h"

namespace qv {

class RandomExtensions {
 public:
  // The calling thread's generator, made on its first use in that thread with the next value
  // of the shared seed counter. Any thread; each thread gets its own.
  static Xoshiro256PlusRandom& Instance();
  // The shared seed counter: the seed handed to the most recently made thread generator.
  static int32_t SeedCounter();

  // True with probability percent / max: false for percent <= 0 or max < 0, true for
  // percent >= max, else rnd.Next(max) >= max - percent.
  static bool RandomHit(RandomGenerator& rnd, int32_t percent, int32_t max);
  // `size` characters of [0-9a-zA-Z]; empty for size <= 0.
  static std::string RandomString(RandomGenerator& rnd, int32_t size);
  // Up to `size` characters (UTF-8 sequences) drawn from `seedString`; without repetition each
  // character drawn leaves the pool and the result stops once it is empty. An empty seed with
  // size > 0 raises ArgumentOutOfRangeError.
  static std::string RandomString(RandomGenerator& rnd, int32_t size, std::string_view seedString, bool canRepeat);
  static std::vector<int32_t> RandomNumbers(RandomGenerator& rnd, int32_t max, int32_t count);
  // min(max - min, count) distinct numbers of [min, max) in draw order; empty when max < min or
  // count < 0.
  static std::vector<int32_t> RandomNumbers(RandomGenerator& rnd, int32_t min, int32_t max, int32_t count);
  // `count` indexes into `weights`, each with probability proportional to its weight; without
  // repetition a drawn index's weight drops to 0. Draws come from Instance(), not `rnd`.
  static std::vector<int32_t> RandomIndexes(RandomGenerator& rnd, const std::vector<int32_t>& weights, int32_t count,
                                            bool canRepeat);
  // A shuffled copy (each position swaps with one of the positions 0..count-2). Draws come from
  // Instance(), not `rnd`.
  template <class T>
  static std::vector<T> RandomList(RandomGenerator& rnd, const std::vector<T>& sourceList);
};

template <class T>
std::vector<T> RandomExtensions::RandomList([[maybe_unused]] RandomGenerator& rnd, const std::vector<T>& sourceList) {
  std::vector<T> copy = sourceList;
  const auto count = static_cast<int32_t>(copy.size());
  if (count == 1) return copy;
  for (int32_t i = 0; i < count; ++i) {
    int32_t j = Instance().Next(0, count - 1);
    if (j != i) std::swap(copy[i], copy[j]);
  }
  return copy;
}

}  // namespace qv
