#include "services/random/qv_random.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <string>

#include "services/logging/qv_debug.h"

namespace qv {

QVRandom QVRandom::Create(int32_t seed) {
  QVRandom random;
  random.Initialize(seed);
  return random;
}

void QVRandom::Initialize(int32_t seed) {
  if (seed == 0) seed = DEFAULT_RANDOM_SEED;
  _seed = seed;
  _poolNum = static_cast<uint32_t>(seed);
  _count = 0;
}

int32_t QVRandom::NextInt() {
  const uint32_t s = _poolNum;
  // Schrage's method on the unsigned state; both products stay within 32-bit signed range.
  int32_t t = RANDOM_CONST * static_cast<int32_t>(s % RANDOM_Q) - RANDOM_R * static_cast<int32_t>(s / RANDOM_Q);
  if (t == 0) t = DEFAULT_RANDOM_SEED;
  // A negative t is kept as its bit pattern, not corrected by adding 2^31 - 1: the sequences
  // that scripts reproduce depend on it.
  _poolNum = static_cast<uint32_t>(t);
  ++_count;
  return std::abs(t);
}

int32_t QVRandom::NextInt(int32_t min, int32_t max) {
  if (min == 0 && max == 0) return NextInt();
  if (min == max) return max;
  const int32_t lo = min < max ? min : max;
  const int32_t hi = min < max ? max : min;
  // 32-bit wrapping subtraction and addition, as the scripts' sequences expect.
  const auto divisor = static_cast<int32_t>(static_cast<uint32_t>(hi) - static_cast<uint32_t>(lo));
  const int32_t draw = NextInt();
  return static_cast<int32_t>(static_cast<uint32_t>(lo) + static_cast<uint32_t>(draw % divisor));
}

float QVRandom::NextFloat(float min, float max) {
  if (min == max) return min;
  const float lo = min < max ? min : max;
  const float hi = min < max ? max : min;
  return lo + (hi - lo) * (static_cast<float>(NextInt()) * 0x1.0p-31f);
}

bool QVRandom::HoldsWholeRange(const Record& record, int32_t min, int32_t max) {
  const int64_t lo = std::min(min, max), width = int64_t{std::max(min, max)} - lo;
  if (width == 0 || width > std::numeric_limits<int32_t>::max() || static_cast<int64_t>(record.size()) < width)
    return false;
  int64_t inside = 0;
  for (int32_t v : record) inside += (v >= lo && v - lo < width) ? 1 : 0;
  return inside == width;
}

std::optional<int32_t> QVRandom::DrawUnused(Record& record, int32_t min, int32_t max) {
  // A full small range is told at once; the cycle check below would take a whole cycle.
  if (HoldsWholeRange(record, min, max)) return std::nullopt;
  // The generator runs through short cycles of states, far fewer than most ranges hold, so a
  // record can run dry long before the range does. Brent's cycle detection tells when the
  // state comes back round with nothing new drawn on the way: then nothing new ever comes.
  uint32_t checkpoint = _poolNum;
  uint64_t steps = 0, power = 1;
  for (;;) {
    int32_t v = NextInt(min, max);
    if (record.insert(v).second) return v;
    if (_poolNum == checkpoint) return std::nullopt;
    if (++steps == power) {
      checkpoint = _poolNum;
      power *= 2;
      steps = 0;
    }
  }
}

void QVRandom::WarnExhausted(int32_t tag, int32_t min, int32_t max) const {
  QVDebug::LogWarning("QVRandom: no unused value left under tag " + std::to_string(tag) + " for the range " +
                      std::to_string(min) + ", " + std::to_string(max) + "; clear the tag first");
}

std::optional<int32_t> QVRandom::NextUniqueInt(int32_t tag, int32_t min, int32_t max) {
  std::optional<int32_t> v = DrawUnused(_uniqueResultRecord[tag], min, max);
  if (!v) WarnExhausted(tag, min, max);
  return v;
}

void QVRandom::ClearUniqueRecord(int32_t tag) {
  if (tag == -1) {
    _uniqueResultRecord.clear();
    return;
  }
  if (auto it = _uniqueResultRecord.find(tag); it != _uniqueResultRecord.end()) it->second.clear();
}

std::vector<int32_t> QVRandom::MultiNextInt(int32_t count) {
  std::vector<int32_t> out;
  if (count <= 0) return out;
  out.reserve(count);
  for (int32_t i = 0; i < count; ++i) out.push_back(NextInt());
  return out;
}

std::optional<std::vector<int32_t>> QVRandom::MultiNextUniqueInt(int32_t tag, int32_t count, int32_t min, int32_t max) {
  std::vector<int32_t> out;
  if (count <= 0) return out;
  Record& record = _uniqueResultRecord[tag];
  out.reserve(count);
  for (int32_t i = 0; i < count; ++i) {
    std::optional<int32_t> v = DrawUnused(record, min, max);
    if (!v) {
      for (int32_t drawn : out) record.erase(drawn);
      WarnExhausted(tag, min, max);
      return std::nullopt;
    }
    out.push_back(*v);
  }
  return out;
}

}  // namespace qv
