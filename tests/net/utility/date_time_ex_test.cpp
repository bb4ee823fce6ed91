/*
 * Pins down how dates convert to and from Unix time and between UTC and local time, and how the
 * cached current time behaves across threads. Expected dates are built as ticks counted from the
 * epoch. The zone tests change the process's time zone and put it back; the clock tests drive a
 * manual clock, where running a frame is what lets other threads see time move.
 */
#include "net/date_time_ex.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <ctime>
#include <thread>
#include <vector>

#include "net/task_factory.h"
#include "services/random/argument_error.h"
#include "support/engine_test.h"

namespace {

using namespace qv::Assets::Network::Utility;

constexpr int64_t kEpoch = DateTimeEx::unixEpoch.Ticks;
DateTime Utc(int64_t ticksFromEpoch) { return {kEpoch + ticksFromEpoch, DateTimeKind::Utc}; }

TEST(DateTimeEx, EpochConversionsTruncateTowardZero) {
  // A tick is 100 ns, so this is half a second before the epoch; rounding down would give -1. In
  // the same way the -1.5 ms below becomes -1, not -2.
  EXPECT_EQ(DateTimeEx::ToSecondsSinceEpoch(Utc(-5'000'000)), 0) << "1969-12-31 23:59:59.5";
  EXPECT_EQ(DateTimeEx::ToSecondsSinceEpoch(Utc(19'990'000)), 1) << "1970-01-01 00:00:01.999";
  EXPECT_EQ(DateTimeEx::ToMillisecondsSinceEpoch(Utc(-15'000)), -1);
  EXPECT_EQ(DateTimeEx::ToMillisecondsSinceEpoch(Utc(1'700'000'000'000 * DateTime::TicksPerMillisecond)),
            1'700'000'000'000);
}

TEST(DateTimeEx, FromEpochAndTheLargestDate) {
  EXPECT_EQ(DateTimeEx::ToDateTimeFromMillisecondsSinceEpoch(DateTimeEx::dateTimeMaxValueMillisecondsSinceEpoch),
            DateTime::MaxValue(DateTimeKind::Utc));
  EXPECT_EQ(DateTimeEx::ToDateTimeFromMillisecondsSinceEpoch(1500), Utc(15'000'000));
  EXPECT_EQ(DateTimeEx::ToDateTimeFromSecondsSinceEpoch(-2), Utc(-20'000'000));
  EXPECT_THROW(DateTimeEx::ToDateTimeFromMillisecondsSinceEpoch(DateTimeEx::dateTimeMaxValueMillisecondsSinceEpoch + 1),
               qv::ArgumentOutOfRangeError);
  // That many seconds do not fit into 64-bit ticks, so a product computed before the range check
  // would overflow.
  EXPECT_THROW(DateTimeEx::ToDateTimeFromSecondsSinceEpoch(INT64_MAX), qv::ArgumentOutOfRangeError);
}

class LocalZone : public ::testing::Test {
 protected:
  // A fixed zone two hours east of UTC without daylight saving.
  void SetUp() override {
    // The value is copied because setenv may invalidate the pointer, and an unset variable is kept
    // apart from an empty one so that TearDown can unset it again.
    const char* tz = std::getenv("TZ");
    saved_ = tz ? std::optional<std::string>(tz) : std::nullopt;
    // POSIX reverses the sign: GMT-2 lies two hours ahead of UTC.
    setenv("TZ", "Etc/GMT-2", 1);
    tzset();
  }
  void TearDown() override {
    if (saved_) {
      setenv("TZ", saved_->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }
  std::optional<std::string> saved_;
};

TEST_F(LocalZone, ConversionsBetweenUtcAndLocalTime) {
  constexpr int64_t kTwoHours = 2 * 3600 * DateTime::TicksPerSecond;
  const DateTime utc = Utc(1'700'000'000 * DateTime::TicksPerSecond);
  const DateTime local = DateTimeEx::ToLocalTime(utc, DateTimeKind::Local);
  EXPECT_EQ(local.Ticks, utc.Ticks + kTwoHours);
  EXPECT_EQ(local.Kind, DateTimeKind::Local);
  EXPECT_EQ(DateTimeEx::ToUniversalTime(local), utc);
  EXPECT_EQ(DateTimeEx::ToUniversalTime(utc), utc) << "UTC stays as it is";
  EXPECT_EQ(DateTimeEx::ToLocalTime(local, DateTimeKind::Local), local);
  const DateTime unspecified{utc.Ticks + kTwoHours, DateTimeKind::Unspecified};
  EXPECT_EQ(DateTimeEx::ToUniversalTime(unspecified), utc) << "unspecified counts as local";
  EXPECT_EQ(DateTimeEx::ToMillisecondsSinceEpoch(local), 1'700'000'000'000);
}

TEST_F(LocalZone, ExtremesKeepTheirValueAndTakeTheKind) {
  // Two hours less would still be a valid date here, so the maximum is passed through, not merely
  // clamped; the two cases below would leave the range if shifted.
  EXPECT_EQ(DateTimeEx::ToUniversalTime(DateTime::MaxValue(DateTimeKind::Local)),
            DateTime::MaxValue(DateTimeKind::Utc));
  EXPECT_EQ(DateTimeEx::ToUniversalTime(DateTime::MinValue(DateTimeKind::Local)),
            DateTime::MinValue(DateTimeKind::Utc));
  EXPECT_EQ(DateTimeEx::ToLocalTime(DateTime::MaxValue(DateTimeKind::Utc), DateTimeKind::Local),
            DateTime::MaxValue(DateTimeKind::Local));
}

class ClockTest : public qvtest::EngineTest {
 protected:
  ClockTest() { TaskFactory::Initialize(); }
};

TEST_F(ClockTest, UtcNowFollowsTheEnginesManualClock) {
  const int64_t start = engine().UtcNowMilliseconds();
  EXPECT_EQ(DateTimeEx::ToMillisecondsSinceEpoch(DateTimeEx::UtcNow()), start);
  engine().manualClock()->Suspend(30);
  EXPECT_EQ(DateTimeEx::ToMillisecondsSinceEpoch(DateTimeEx::UtcNow()), start + 30'000)
      << "read directly on the main thread";
  int64_t seenElsewhere = 0;
  std::thread([&] { seenElsewhere = DateTimeEx::ToMillisecondsSinceEpoch(DateTimeEx::UtcNow()); }).join();
  EXPECT_EQ(seenElsewhere, start) << "other threads see the time of the last frame until the next";
  // The 30 s jump and this half-second frame add up to the 30,500 ms expected below.
  Frames(1, 0.5);
  std::thread([&] { seenElsewhere = DateTimeEx::ToMillisecondsSinceEpoch(DateTimeEx::UtcNow()); }).join();
  EXPECT_EQ(seenElsewhere, start + 30'500);
}

TEST_F(ClockTest, TheWallClockAloneJumping) {
  // Within one tick of the system counter every caller sees the same time, even if the wall
  // clock was set meanwhile.
  const DateTime before = DateTimeEx::UtcNow();
  // Only the wall clock moves, by an hour. The frame below advances the counter too, and its 10 ms
  // make the later time strictly greater.
  engine().manualClock()->SetUtcMilliseconds(engine().UtcNowMilliseconds() + 3'600'000);
  EXPECT_EQ(DateTimeEx::UtcNow(), before);
  Frames(1, 0.01);
  EXPECT_GT(DateTimeEx::UtcNow().Ticks, before.Ticks + 3'600 * DateTime::TicksPerSecond);
}

TEST_F(ClockTest, ManyThreadsReadTheCacheWhileFramesRun) {
  std::atomic<bool> stop{false};
  std::atomic<int64_t> lastSeen{0};
  std::vector<std::thread> readers;
  for (int i = 0; i < 4; ++i)
    readers.emplace_back([&] {
      do {  // at least one read, however late the thread gets to run
        DateTime now = DateTimeEx::UtcNow();
        EXPECT_EQ(now.Kind, DateTimeKind::Utc);
        lastSeen = now.Ticks;
      } while (!stop);
    });
  for (int i = 0; i < 200; ++i) {
    Frames(1, 0.003);
    DateTimeEx::UtcNow();
  }
  // The readers loop until this is set, so it must come before the joins.
  stop = true;
  for (auto& t : readers) t.join();
  EXPECT_GT(lastSeen.load(), 0);
}

}  // namespace
