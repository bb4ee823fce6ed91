/*
 * Tests the helpers of RandomExtensions that turn a generator's draws into hits, strings, distinct
 * numbers, weighted indexes and shuffled lists. ScriptedRandom feeds known draws and records the
 * bounds asked for, which pins both the result and the number of draws. Xoshiro256PlusRandom with
 * a fixed seed is used where a property or a frequency matters instead. The first test covers the
 * per-thread generators, whose seeds come from a shared counter.
 */
#include "services/random/random_extensions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <barrier>
#include <deque>
#include <limits>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "services/random/argument_error.h"

namespace {

using qv::RandomExtensions;
using qv::Xoshiro256PlusRandom;

// A generator whose Next(max) answers come from a script, recording each bound asked for.
class ScriptedRandom final : public qv::RandomGenerator {
 public:
  explicit ScriptedRandom(std::deque<int32_t> answers) : answers_(std::move(answers)) {}
  // Only the single-bound Next records its bound, so a helper that used another form would leave
  // bounds empty and fail the check.
  int32_t Next() override { return Take(); }
  int32_t Next(int32_t, int32_t) override { return Take(); }
  int32_t Next(int32_t maxValue) override {
    if (maxValue <= 0) throw qv::ArgumentOutOfRangeError("maxValue", std::to_string(maxValue), "maxValue must be > 0");
    bounds.push_back(maxValue);
    return Take();
  }
  double NextDouble() override { return 0; }
  void NextBytes(std::span<uint8_t>) override {}

  std::vector<int32_t> bounds;

 private:
  int32_t Take() {
    // A used-up script answers 0. Scripted values are not checked against the bound, so a test has
    // to keep them below it.
    int32_t v = answers_.empty() ? 0 : answers_.front();
    if (!answers_.empty()) answers_.pop_front();
    return v;
  }
  std::deque<int32_t> answers_;
};

TEST(RandomExtensionsTest, ThreadsGetTheirOwnGeneratorsWithConsecutiveSeeds) {
  // This call also creates the main thread's generator before the others start. Its seed is thus
  // taken early, and the later Instance call below does not move the counter.
  EXPECT_EQ(&RandomExtensions::Instance(), &RandomExtensions::Instance());
  uint64_t first[2] = {};
  const Xoshiro256PlusRandom* where[2] = {};
  std::barrier start(2);
  auto body = [&](int i) {
    // Both threads start together, so which one takes the first seed is open.
    start.arrive_and_wait();
    where[i] = &RandomExtensions::Instance();
    first[i] = RandomExtensions::Instance().NextULong();
  };
  std::thread a(body, 0), b(body, 1);
  a.join();
  b.join();
  EXPECT_NE(where[0], where[1]);
  EXPECT_NE(where[0], &RandomExtensions::Instance());

  // The later thread took the counter's current value, the other the one before; seeds are
  // widened with their sign.
  const int32_t last = RandomExtensions::SeedCounter();
  auto first_output = [](int32_t seed) {
    return Xoshiro256PlusRandom(static_cast<uint64_t>(int64_t{seed})).NextULong();
  };
  // The subtraction is done unsigned because the counter may wrap, and stepping back from the
  // smallest int32_t would overflow.
  const std::set<uint64_t> expected{first_output(static_cast<int32_t>(static_cast<uint32_t>(last) - 1)),
                                    first_output(last)};
  // Compared as sets, since either thread may have received the earlier seed.
  EXPECT_EQ((std::set<uint64_t>{first[0], first[1]}), expected);
}

TEST(RandomExtensionsTest, RandomHitComparesOneDrawWithTheMissingPercent) {
  struct Case {
    int32_t percent, max, draw;
    bool hit, draws;
  };
  // A hit needs a draw of at least max - percent: 30 of 100 hits from 70 upwards and misses at 69.
  // A percent of 0 or less, or one that reaches max, is decided without a draw. {5, -1} misses
  // although 5 exceeds -1, so a negative max is ruled out before the sure hit.
  const Case cases[] = {{0, 100, 99, false, false}, {-3, 100, 99, false, false}, {5, -1, 0, false, false},
                        {100, 100, 0, true, false}, {150, 100, 0, true, false},  {1, 100, 99, true, true},
                        {1, 100, 98, false, true},  {30, 100, 70, true, true},   {30, 100, 69, false, true}};
  for (const Case& c : cases) {
    ScriptedRandom rnd({c.draw});
    EXPECT_EQ(RandomExtensions::RandomHit(rnd, c.percent, c.max), c.hit) << c.percent << "/" << c.max;
    EXPECT_EQ(rnd.bounds, c.draws ? std::vector<int32_t>{c.max} : std::vector<int32_t>{});
  }

  Xoshiro256PlusRandom rnd(17);
  int hits = 0;
  for (int i = 0; i < 100000; ++i) hits += RandomExtensions::RandomHit(rnd, 1, 100);
  // One percent of 100000 is 1000 with a standard deviation of about 31, so 150 is a wide margin.
  EXPECT_NEAR(hits, 1000, 150);
}

TEST(RandomExtensionsTest, RandomStringsDrawFromTheAlphabetOrTheSeed) {
  // The default alphabet has 62 characters, digits first, then lower case, then upper case: index
  // 0 is '0', 10 is 'a' and 61 is 'Z'.
  ScriptedRandom digits({0, 10, 61});
  EXPECT_EQ(RandomExtensions::RandomString(digits, 3), "0aZ");
  EXPECT_EQ(digits.bounds, (std::vector<int32_t>{62, 62, 62}));
  EXPECT_EQ(RandomExtensions::RandomString(digits, 0), "");
  EXPECT_EQ(RandomExtensions::RandomString(digits, -2), "");

  // Without repeats, index 1 of "abc" takes 'b' and leaves "ac"; index 1 then takes 'c', and index
  // 0 the remaining 'a'. Ten were asked for, but only three exist.
  ScriptedRandom picks({1, 1, 0});
  EXPECT_EQ(RandomExtensions::RandomString(picks, 10, "abc", false), "bca");
  EXPECT_EQ(picks.bounds, (std::vector<int32_t>{3, 2, 1})) << "each pick leaves the pool; then it stops";

  ScriptedRandom repeats({2, 2, 0, 2});
  EXPECT_EQ(RandomExtensions::RandomString(repeats, 4, "abc", true), "ccac");

  Xoshiro256PlusRandom rnd(8);
  std::string wide = RandomExtensions::RandomString(rnd, 5, "äöü", false);
  // In UTF-8 each of these letters takes two bytes, so picking single bytes could tear them apart.
  EXPECT_EQ(wide.size(), std::string("äöü").size()) << "whole characters, never split";
  for (std::string c : {"ä", "ö", "ü"}) EXPECT_NE(wide.find(c), std::string::npos) << c;

  // An empty alphabet is an error only when a character is really needed; length 0 returns before
  // any draw.
  EXPECT_THROW(RandomExtensions::RandomString(rnd, 1, "", true), qv::ArgumentOutOfRangeError);
  EXPECT_EQ(RandomExtensions::RandomString(rnd, 0, "", true), "");
}

// The pool algorithm written out plainly, with a full pool.
std::vector<int32_t> PoolDraws(int32_t min, int32_t max, int32_t count, const std::vector<int32_t>& draws) {
  std::vector<int32_t> pool;
  for (int32_t v = min; v < max; ++v) pool.push_back(v);
  std::vector<int32_t> out;
  const int32_t n = max - min;
  for (int32_t i = 0; i < std::min(n, count); ++i) {
    int32_t j = draws[i];
    out.push_back(pool[j]);
    // The last live entry fills the gap, so the first n - i - 1 places hold exactly the values not
    // yet taken. That is why draw i has to stay below n - i.
    pool[j] = pool[n - i - 1];
  }
  return out;
}

TEST(RandomExtensionsTest, RandomNumbersAreDistinctAndFollowThePoolAlgorithm) {
  // With the pool 5 to 9 these draws give 9, 5, 7, 6, 8: after 5 is taken from place 0, the 8
  // moves there and is found by the last draw.
  const std::vector<int32_t> draws{4, 0, 2, 1, 0};
  ScriptedRandom rnd({draws.begin(), draws.end()});
  EXPECT_EQ(RandomExtensions::RandomNumbers(rnd, 5, 10, 9), PoolDraws(5, 10, 9, draws));
  EXPECT_EQ(rnd.bounds, (std::vector<int32_t>{5, 4, 3, 2, 1}));

  Xoshiro256PlusRandom real(3);
  auto three = RandomExtensions::RandomNumbers(real, 5, 10, 3);
  ASSERT_EQ(three.size(), 3u);
  EXPECT_EQ(std::set<int32_t>(three.begin(), three.end()).size(), 3u);
  for (int32_t v : three) EXPECT_TRUE(v >= 5 && v < 10) << v;
  auto all = RandomExtensions::RandomNumbers(real, 5, 10, 9);
  std::sort(all.begin(), all.end());
  EXPECT_EQ(all, (std::vector<int32_t>{5, 6, 7, 8, 9}));
  EXPECT_EQ(RandomExtensions::RandomNumbers(real, 4, 3).size(), 3u);

  // Reversed bounds, a negative count and an empty range each give an empty result, not an error.
  EXPECT_TRUE(RandomExtensions::RandomNumbers(real, 10, 5, 3).empty());
  EXPECT_TRUE(RandomExtensions::RandomNumbers(real, 0, 5, -1).empty());
  EXPECT_TRUE(RandomExtensions::RandomNumbers(real, 5, 5, 3).empty());
}

TEST(RandomExtensionsTest, RandomNumbersFromAHugeRangeNeedNoHugePool) {
  Xoshiro256PlusRandom rnd(4);
  // This span is exactly the largest int32_t; a full pool would take about 8 GB, so the helper
  // must get by without one.
  auto picks = RandomExtensions::RandomNumbers(rnd, -1000, std::numeric_limits<int32_t>::max() - 1000, 4);
  EXPECT_EQ(std::set<int32_t>(picks.begin(), picks.end()).size(), 4u);
  // From the smallest int32_t to 1 the span is 2^31 + 1, which no longer fits in 32 bits.
  EXPECT_THROW(RandomExtensions::RandomNumbers(rnd, std::numeric_limits<int32_t>::min(), 1, 1),
               qv::ArgumentOutOfRangeError);
}

TEST(RandomExtensionsTest, RandomIndexesFollowTheWeights) {
  Xoshiro256PlusRandom unused(0);
  EXPECT_EQ(RandomExtensions::RandomIndexes(unused, {0, 5, 0}, 4, true), (std::vector<int32_t>{1, 1, 1, 1}));
  // Three distinct picks from three indexes must return each once, in whatever order, hence the
  // sort.
  auto distinct = RandomExtensions::RandomIndexes(unused, {1, 1, 1}, 3, false);
  std::sort(distinct.begin(), distinct.end());
  EXPECT_EQ(distinct, (std::vector<int32_t>{0, 1, 2}));
  // Asking for more distinct indexes than there are weights gives an empty result, whereas weights
  // that add up to nothing throw.
  EXPECT_TRUE(RandomExtensions::RandomIndexes(unused, {1, 1}, 3, false).empty());
  EXPECT_TRUE(RandomExtensions::RandomIndexes(unused, {1, 1}, -1, true).empty());
  EXPECT_THROW(RandomExtensions::RandomIndexes(unused, {0, 0}, 1, true), qv::ArgumentOutOfRangeError);
  EXPECT_THROW(RandomExtensions::RandomIndexes(unused, {1, 0}, 2, false), qv::ArgumentOutOfRangeError)
      << "a second pass finds no weight left";

  int ones = 0;
  // Adding the indexes counts the picks of index 1. Weight 3 of 4 predicts 30000 of 40000, with a
  // standard deviation of about 87.
  for (int32_t i : RandomExtensions::RandomIndexes(unused, {1, 3}, 40000, true)) ones += i;
  EXPECT_NEAR(ones, 30000, 600);
}

TEST(RandomExtensionsTest, RandomListShufflesACopy) {
  Xoshiro256PlusRandom unused(0);
  // Two items come back swapped every time. A shuffle that kept the order half of the time would
  // pass twenty rounds only about once in a million.
  for (int i = 0; i < 20; ++i)
    EXPECT_EQ(RandomExtensions::RandomList(unused, std::vector<int>{1, 2}), (std::vector<int>{2, 1}));
  EXPECT_EQ(RandomExtensions::RandomList(unused, std::vector<std::string>{"x"}), (std::vector<std::string>{"x"}));
  EXPECT_TRUE(RandomExtensions::RandomList(unused, std::vector<int>{}).empty());

  const std::vector<int> source{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  auto shuffled = RandomExtensions::RandomList(unused, source);
  EXPECT_EQ(source, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  // Sorting back to the source shows that nothing was lost or doubled; the order of the shuffle
  // itself is left open.
  std::sort(shuffled.begin(), shuffled.end());
  EXPECT_EQ(shuffled, source);
}

}  // namespace
