// The scripts' reproducible generator: a 32-bit multiplicative congruential generator
// (multiplier 16807, Schrage's method) with ranged, batch and unique draws. Unique draws never
// repeat a value under a tag until that tag's record is cleared. One thread per instance.
#pragma once

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace qv {

class QVRandom {
 public:
  static constexpr int32_t DEFAULT_RANDOM_SEED = 6365;
  static constexpr uint32_t RANDOM_INT_MAX = 2147483647;
  static constexpr int32_t RANDOM_CONST = 16807;
  static constexpr int32_t RANDOM_Q = 127773;
  static constexpr int32_t RANDOM_R = 2836;

  // Seed 6365, state 0: the first draw then yields 6365.
  QVRandom() = default;
  // A new generator whose seed and state are `seed` (6365 for 0).
  static QVRandom Create(int32_t seed);
  // Reseeds like Create; the unique records are kept.
  void Initialize(int32_t seed);

  // One draw, in [1, 2^31).
  int32_t NextInt();
  // Both 0: one draw. Equal: `max` without a draw. Otherwise lo + draw mod (hi - lo), in [lo, hi).
  int32_t NextInt(int32_t min, int32_t max);
  // Equal: `min` without a draw. Otherwise lo + (hi - lo) * draw * 2^-31, in single precision.
  float NextFloat(float min, float max);
  // NextInt(min, max) repeated until the value is new under `tag`, then recorded there. Empty
  // (with a warning) once the generator has come round its whole cycle without a new value:
  // every value it can still give is recorded already.
  std::optional<int32_t> NextUniqueInt(int32_t tag, int32_t min, int32_t max);
  // Tag -1 clears every tag's record; another tag empties its own.
  void ClearUniqueRecord(int32_t tag);
  // `count` draws (none for count <= 0).
  std::vector<int32_t> MultiNextInt(int32_t count);
  // `count` unique draws; empty (with a warning, and none of this batch's values recorded) when
  // the values left under `tag` run out first.
  std::optional<std::vector<int32_t>> MultiNextUniqueInt(int32_t tag, int32_t count, int32_t min, int32_t max);

  int32_t seed() const { return _seed; }
  uint32_t poolNum() const { return _poolNum; }
  // Draws since the last seeding.
  uint32_t count() const { return _count; }

 private:
  using Record = std::unordered_set<int32_t>;
  // Draws until the value is not in `record` and records it; empty when none is left.
  std::optional<int32_t> DrawUnused(Record& record, int32_t min, int32_t max);
  // Whether `record` holds every value of [lo, hi) of a range that needs no wrapping.
  static bool HoldsWholeRange(const Record& record, int32_t min, int32_t max);
  void WarnExhausted(int32_t tag, int32_t min, int32_t max) const;

  int32_t _seed = DEFAULT_RANDOM_SEED;
  uint32_t _poolNum = 0;
  uint32_t _count = 0;
  std::unordered_map<int32_t, Record> _uniqueResultRecord;
};

}  // namespace qv
