/*
 * Checks QVRandom draw by draw against two models: the textbook minimal standard, which it follows
 * only at first, and ReferenceQV, which follows it throughout. A generator's state is poolNum,
 * count tells how many draws were made, and records of unique values are kept per tag beside them.
 * Many tests run a twin or a reference from the same seed, so both sides must consume exactly as
 * many draws. Range, float, unique and batch draws are all checked on top of that one stream.
 */
#include "services/random/qv_random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <set>
#include <vector>

#include "engine/core/log.h"

namespace {

using qv::QVRandom;

// Park and Miller's minimal standard, in 64-bit arithmetic.
int64_t TextbookNext(int64_t& state) {
  state = state * 16807 % 2147483647;
  return state;
}

// The generator as its arithmetic is described: Schrage's step on the state read as unsigned,
// a negative result kept as its 32-bit pattern and returned by magnitude.
struct ReferenceQV {
  uint64_t pool;  // always below 2^32
  int64_t next() {
    // Schrage's split computes 16807 * pool mod 2147483647 without a large product, since
    // 2147483647 = 16807 * 127773 + 2836. The textbook adds the modulus to a negative result, but
    // here it stays. Pool 127773 gives -2836, which is stored as 4294964460 and returned as 2836.
    int64_t t = 16807 * static_cast<int64_t>(pool % 127773) - 2836 * static_cast<int64_t>(pool / 127773);
    // A zero state would otherwise yield zero forever.
    if (t == 0) t = 6365;
    pool = t < 0 ? static_cast<uint64_t>(t + (int64_t{1} << 32)) : static_cast<uint64_t>(t);
    return t < 0 ? -t : t;
  }
};

TEST(QVRandomTest, SeedOneFollowsTheMinimalStandardUntilTheFirstNegativeStep) {
  QVRandom rnd = QVRandom::Create(1);
  int64_t textbook = 1;
  EXPECT_EQ(rnd.NextInt(), 16807);
  EXPECT_EQ(TextbookNext(textbook), 16807);
  for (int draw = 2; draw <= 38; ++draw) ASSERT_EQ(rnd.NextInt(), TextbookNext(textbook)) << "draw " << draw;

  const uint32_t before = rnd.poolNum();
  // 32 bits suffice: the first product is at most 16807 * 127772 = 2147464004, just below the
  // int32_t limit.
  const int32_t schrage = 16807 * static_cast<int32_t>(before % 127773) - 2836 * static_cast<int32_t>(before / 127773);
  ASSERT_LT(schrage, 0) << "the 39th step is the first negative one";
  const int32_t draw39 = rnd.NextInt();
  EXPECT_EQ(draw39, -schrage);
  // The textbook generator has to take its 39th step as well, or the comparison of the 40th draws
  // would be out of step.
  EXPECT_EQ(TextbookNext(textbook), schrage + 2147483647);
  EXPECT_EQ(rnd.poolNum(), static_cast<uint32_t>(schrage));
  EXPECT_NE(rnd.NextInt(), TextbookNext(textbook)) << "from the 40th draw on the sequences part";
}

TEST(QVRandomTest, LongSequencesMatchTheDescribedArithmetic) {
  // The largest int32_t equals the modulus, so its first step computes exactly 0 and takes the
  // 6365 branch. Seed -7 starts from the unsigned pattern 4294967289.
  for (int32_t seed : {1, 42, 6365, std::numeric_limits<int32_t>::max(), -7}) {
    QVRandom rnd = QVRandom::Create(seed);
    ReferenceQV ref{static_cast<uint32_t>(seed)};
    for (int i = 0; i < 5000; ++i) ASSERT_EQ(rnd.NextInt(), ref.next()) << "seed " << seed << " draw " << i;
    EXPECT_EQ(rnd.count(), 5000u);
  }
}

TEST(QVRandomTest, UnseededAndZeroSeedsStartFrom6365) {
  // A default generator reports seed 6365 but starts from state 0. Its first draw is therefore
  // 6365 itself, and from then on it runs one draw behind a generator created with 6365.
  QVRandom fresh;
  EXPECT_EQ(fresh.seed(), 6365);
  EXPECT_EQ(fresh.NextInt(), 6365) << "state 0 computes 0, which becomes 6365";
  QVRandom from6365 = QVRandom::Create(6365);
  EXPECT_EQ(fresh.NextInt(), from6365.NextInt());

  QVRandom zero = QVRandom::Create(0);
  EXPECT_EQ(zero.seed(), 6365);
  EXPECT_EQ(zero.poolNum(), 6365u);
  zero.NextInt();
  // Seeding again resets both the state and the draw counter.
  zero.Initialize(0);
  EXPECT_EQ(zero.poolNum(), 6365u);
  EXPECT_EQ(zero.count(), 0u);
}

TEST(QVRandomTest, RangedDraws) {
  struct Case {
    int32_t min, max;
  };
  // The widest case has a span of 2^32 - 1, which becomes -1 in 32 bits; any remainder by -1 is 0,
  // so it returns the minimum each time. In the last case the span turns into -2147483647, larger
  // in magnitude than any draw, so the result is -2 plus the draw.
  const Case cases[] = {{9, 3},
                        {3, 9},
                        {-5, 5},
                        {0, 1},
                        {std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()},
                        {std::numeric_limits<int32_t>::max(), -2}};
  for (const Case& c : cases) {
    QVRandom rnd = QVRandom::Create(77);
    ReferenceQV ref{77};
    // Bounds may come in either order; the smaller one is included and the larger one is not.
    const int64_t lo = std::min(c.min, c.max), hi = std::max(c.min, c.max);
    // hi - lo and the sum wrap at 32 bits.
    const auto divisor = static_cast<int32_t>(static_cast<uint32_t>(hi - lo));
    for (int i = 0; i < 200; ++i) {
      const auto expected = static_cast<int32_t>(static_cast<uint32_t>(lo + ref.next() % divisor));
      ASSERT_EQ(rnd.NextInt(c.min, c.max), expected) << c.min << ", " << c.max;
    }
  }

  QVRandom rnd = QVRandom::Create(5);
  for (int i = 0; i < 100; ++i) {
    int32_t v = rnd.NextInt(9, 3);
    ASSERT_TRUE(v >= 3 && v < 9) << v;
  }
  const uint32_t drawn = rnd.count();
  EXPECT_EQ(rnd.NextInt(5, 5), 5);
  EXPECT_EQ(rnd.count(), drawn) << "equal bounds draw nothing";
  QVRandom twin = QVRandom::Create(5);
  // Discarding the same number of draws brings the twin to the same state, so the next full draw
  // must match.
  for (uint32_t i = 0; i < drawn; ++i) twin.NextInt();
  EXPECT_EQ(rnd.NextInt(0, 0), twin.NextInt()) << "0, 0 is a full draw";
}

TEST(QVRandomTest, FloatDraws) {
  QVRandom rnd = QVRandom::Create(3);
  ReferenceQV ref{3};
  for (int i = 0; i < 100; ++i) {
    float v = rnd.NextFloat(2, 1);
    // The draw is scaled by 2^-31 and then stretched over the range, so a draw of 2^30 would give
    // 1.5. Exact equality needs the same order of float operations on both sides.
    ASSERT_EQ(v, 1.0f + 1.0f * (static_cast<float>(ref.next()) * 0x1.0p-31f));
    ASSERT_TRUE(v >= 1 && v <= 2) << v;
  }
  const uint32_t drawn = rnd.count();
  EXPECT_EQ(rnd.NextFloat(1.5f, 1.5f), 1.5f);
  EXPECT_EQ(rnd.count(), drawn);
}

TEST(QVRandomTest, UniqueDrawsNeverRepeatUnderATagUntilCleared) {
  // The recorder has to exist before the draws, or the message about the exhausted tag would be
  // missed.
  engine::LogRecorder log;
  QVRandom rnd = QVRandom::Create(11);
  std::set<int32_t> got;
  for (int i = 0; i < 3; ++i) got.insert(*rnd.NextUniqueInt(7, 0, 3));
  EXPECT_EQ(got, (std::set<int32_t>{0, 1, 2}));
  EXPECT_EQ(rnd.NextUniqueInt(7, 0, 3), std::nullopt) << "an exhausted tag answers empty instead of looping";
  EXPECT_TRUE(log.Contains("tag 7"));
  EXPECT_TRUE(rnd.NextUniqueInt(8, 0, 3).has_value()) << "tags are separate";

  rnd.ClearUniqueRecord(7);
  EXPECT_TRUE(rnd.NextUniqueInt(7, 0, 3).has_value());
  rnd.Initialize(11);
  // Tag 8 already holds one of its three values, so three new ones cannot be found even after
  // seeding.
  EXPECT_EQ(rnd.MultiNextUniqueInt(8, 3, 0, 3), std::nullopt) << "seeding keeps the records";

  // Passing -1 empties the record of tag 8 without naming it.
  rnd.ClearUniqueRecord(-1);
  auto batch = rnd.MultiNextUniqueInt(8, 3, 0, 3);
  ASSERT_TRUE(batch.has_value());
  EXPECT_EQ(std::set<int32_t>(batch->begin(), batch->end()), (std::set<int32_t>{0, 1, 2}));

  EXPECT_EQ(*rnd.NextUniqueInt(9, 4, 4), 4);
  EXPECT_EQ(rnd.NextUniqueInt(9, 4, 4), std::nullopt) << "a single-value range holds one value";
}

TEST(QVRandomTest, AFailedBatchRecordsNothing) {
  QVRandom rnd = QVRandom::Create(2);
  EXPECT_EQ(rnd.MultiNextUniqueInt(1, 5, 0, 3), std::nullopt);
  // All three values must still be free here; had the failed request for five recorded any, this
  // one would fail too.
  auto batch = rnd.MultiNextUniqueInt(1, 3, 0, 3);
  ASSERT_TRUE(batch.has_value()) << "the failed batch left its values unrecorded";
  EXPECT_EQ(batch->size(), 3u);
  // A request for no values succeeds with an empty list, which differs from the nullopt of a
  // failed one.
  EXPECT_TRUE(rnd.MultiNextUniqueInt(1, 0, 0, 3)->empty());
}

TEST(QVRandomTest, UniqueDrawsEndWhenTheGeneratorCyclesWithoutANewValue) {
  // The generator's state cycles after some ten thousands of draws, far fewer than this range
  // holds, so the record runs dry long before the range does.
  QVRandom rnd = QVRandom::Create(42);
  std::set<int32_t> seen;
  for (;;) {
    // The first empty answer ends the loop. Until then each value has to be new, which the insert
    // below checks.
    std::optional<int32_t> v = rnd.NextUniqueInt(3, 0, 10'000'000);
    if (!v) break;
    ASSERT_TRUE(seen.insert(*v).second) << *v;
    ASSERT_LT(seen.size(), 10'000'000u);
  }
  EXPECT_GT(seen.size(), 1000u);
  EXPECT_EQ(rnd.NextUniqueInt(3, 0, 10'000'000), std::nullopt);
  // Clearing the record is enough to draw again: old values count as new, although the generator
  // itself is not seeded anew.
  rnd.ClearUniqueRecord(3);
  EXPECT_TRUE(rnd.NextUniqueInt(3, 0, 10'000'000).has_value());
}

TEST(QVRandomTest, BatchDraws) {
  QVRandom rnd = QVRandom::Create(9);
  QVRandom twin = QVRandom::Create(9);
  std::vector<int32_t> expected;
  for (int i = 0; i < 5; ++i) expected.push_back(twin.NextInt());
  EXPECT_EQ(rnd.MultiNextInt(5), expected);
  EXPECT_TRUE(rnd.MultiNextInt(0).empty());
  EXPECT_TRUE(rnd.MultiNextInt(-3).empty());
}

}  // namespace
