/*
 * Turns the raw draws of a generator into hits, strings, distinct numbers and weighted indexes.
 * Most helpers draw from the generator passed in, so the same generator state and arguments give
 * the same result; the weighted indexes draw from the calling thread's own generator instead.
 * Those thread generators share one atomic counter, which moves on by one for each generator made.
 */
#include "services/random/random_extensions.h"

#include <atomic>
#include <chrono>
#include <limits>
#include <memory>
#include <string>
#include <unordered_map>

#include "services/random/argument_error.h"

namespace qv {

namespace {

constexpr std::string_view kAlphabet = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";

// Starts at the system tick count (milliseconds since boot, wrapping) on first use.
std::atomic<int32_t>& Seed() {
  static std::atomic<int32_t> seed{static_cast<int32_t>(static_cast<uint32_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
          .count()))};
  return seed;
}

// The characters of UTF-8 text, each as its byte sequence, so that draws never split one.
std::vector<std::string_view> Characters(std::string_view text) {
  // A byte whose top two bits are 10 continues a character; any other byte starts a new one, so
  // the bytes 61 C3 A9 give two views. The end of the text is tested first, which closes the last
  // character without reading past it. The views point into `text`, which must outlive them.
  std::vector<std::string_view> out;
  size_t start = 0;
  for (size_t i = 1; i <= text.size(); ++i) {
    if (i == text.size() || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
      out.push_back(text.substr(start, i - start));
      start = i;
    }
  }
  return out;
}

}  // namespace

Xoshiro256PlusRandom& RandomExtensions::Instance() {
  // Atomic signed arithmetic wraps, so the counter may run through its whole range.
  thread_local Xoshiro256PlusRandom random(static_cast<uint64_t>(int64_t{Seed().fetch_add(1) + 1}));
  // The generator lives in thread-local storage: the reference ends with its thread and must not
  // be handed to another one.
  return random;
}

int32_t RandomExtensions::SeedCounter() { return Seed().load(); }

bool RandomExtensions::RandomHit(RandomGenerator& rnd, int32_t percent, int32_t max) {
  if (percent <= 0 || max < 0) return false;
  if (percent >= max) return true;
  // With percent 30 and max 100 the draw is 0..99 and the 30 values 70..99 hit. The tests above
  // leave 0 < percent < max, so the subtraction cannot overflow.
  return rnd.Next(max) >= max - percent;
}

std::string RandomExtensions::RandomString(RandomGenerator& rnd, int32_t size) {
  std::string out;
  if (size <= 0) return out;
  out.reserve(size);
  for (int32_t i = 0; i < size; ++i) out.push_back(kAlphabet[rnd.Next(static_cast<int32_t>(kAlphabet.size()))]);
  return out;
}

std::string RandomExtensions::RandomString(RandomGenerator& rnd, int32_t size, std::string_view seedString,
                                           bool canRepeat) {
  std::vector<std::string_view> pool = Characters(seedString);
  std::string out;
  for (int32_t i = 0; i < size; ++i) {
    if (!canRepeat && pool.empty()) break;
    size_t j = rnd.Next(static_cast<int32_t>(pool.size()));
    out.append(pool[j]);
    // Erasing keeps the order of the remaining characters, which later draws index into; filling
    // the gap from the end would change the string a given seed yields. A character that occurs
    // twice in the seed string has two entries and can be drawn twice.
    if (!canRepeat) pool.erase(pool.begin() + static_cast<ptrdiff_t>(j));
  }
  return out;
}

std::vector<int32_t> RandomExtensions::RandomNumbers(RandomGenerator& rnd, int32_t max, int32_t count) {
  return RandomNumbers(rnd, 0, max, count);
}

std::vector<int32_t> RandomExtensions::RandomNumbers(RandomGenerator& rnd, int32_t min, int32_t max, int32_t count) {
  std::vector<int32_t> out;
  if (max < min || count < 0) return out;
  const int64_t n = int64_t{max} - min;
  if (n > std::numeric_limits<int32_t>::max())
    throw ArgumentOutOfRangeError("max", std::to_string(max), "max - min must be below 2^31");
  // The pool is min, min+1, ..., max-1 with swapped-in values recorded sparsely: the same draws
  // as a full pool without allocating the whole range.
  std::unordered_map<int32_t, int32_t> moved;
  auto at = [&](int32_t index) {
    auto it = moved.find(index);
    return it != moved.end() ? it->second : min + index;
  };
  const auto picks = static_cast<int32_t>(std::min<int64_t>(n, count));
  out.reserve(picks);
  // Each pick takes slot j of the remaining ones and moves the last remaining value into it. For
  // [10, 14) and draws 1, 1, 0: the first gives 11 and puts 13 in slot 1, the second gives 13 and
  // puts 12 there, the third gives 10. `moved` gains at most one entry per pick, however wide the
  // range.
  for (int32_t i = 0; i < picks; ++i) {
    const auto remaining = static_cast<int32_t>(n - i);
    int32_t j = rnd.Next(remaining);
    out.push_back(at(j));
    moved[j] = at(remaining - 1);
  }
  return out;
}

std::vector<int32_t> RandomExtensions::RandomIndexes([[maybe_unused]] RandomGenerator& rnd,
                                                     const std::vector<int32_t>& weights, int32_t count,
                                                     bool canRepeat) {
  std::vector<int32_t> out;
  if (count < 0 || (!canRepeat && static_cast<int64_t>(weights.size()) < count)) return out;
  std::vector<int32_t> left = weights;
  for (int32_t pass = 0; pass < count; ++pass) {
    // The sum is taken afresh on each pass because a drawn weight may have become 0, and in 64
    // bits so that it cannot wrap before the range check.
    int64_t total = 0;
    for (int32_t w : left) total += w;
    if (total > std::numeric_limits<int32_t>::max())
      throw ArgumentOutOfRangeError("weights", std::to_string(total), "the weights must add up to below 2^31");
    // The target lies in 1..total. Weights 2, 0, 3 give targets 1..5: 1 and 2 pick index 0, 3 to 5
    // pick index 2, and a weight of 0 is never picked. Once only zero weights are left the total
    // is 0 and Next raises its error.
    const int64_t target = int64_t{Instance().Next(static_cast<int32_t>(total))} + 1;
    int64_t running = 0;
    for (size_t i = 0; i < left.size(); ++i) {
      running += left[i];
      if (running >= target) {
        out.push_back(static_cast<int32_t>(i));
        if (!canRepeat) left[i] = 0;
        break;
      }
    }
  }
  return out;
}

}  // namespace qv
