/*
 * Checks the conversions between tick-based date-times, Unix milliseconds and seconds, and local
 * and UTC time, with most cases at the edges: before the epoch, at the ends of the range and past
 * 32 bits. Tests that depend on the zone set TZ for the whole process through ZoneScope and so
 * must not run beside other threads that read it. The last tests use the engine's manual clock to
 * show when UtcNow takes a new reading and when it repeats the earlier one.
 */
#include "services/time/date_time_extensions.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "support/engine_test.h"

namespace {

using qv::DateTime;
using qv::DateTimeExtensions;
using qv::DateTimeKind;

// One tick is 100 nanoseconds.
constexpr int64_t kTicksPerMs = 10'000;

// Sets the process time zone for one test and restores the previous one.
class ZoneScope {
 public:
  explicit ZoneScope(const char* tz) {
    // Copied into a string at once, because the pointer from getenv may no longer be valid after
    // setenv.
    if (const char* old = std::getenv("TZ")) old_ = old;
    setenv("TZ", tz, 1);
    // Makes the C library take up the changed variable; local time functions need not look at it
    // again by themselves.
    tzset();
  }
  // A variable that was not set is removed again rather than left empty, since the two can mean
  // different zones.
  ~ZoneScope() {
    if (old_)
      setenv("TZ", old_->c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }

 private:
  std::optional<std::string> old_;
};

DateTime Utc(int y, unsigned mo, unsigned d, int h, int mi, int s, int ms) {
  return DateTime::FromParts(y, mo, d, h, mi, s, ms, DateTimeKind::Utc);
}

TEST(DateTimeExtensionsTest, EpochConversionsTruncateTowardZero) {
  struct Case {
    DateTime when;
    int64_t ms;
    int32_t seconds;
  };
  // The rows before 1970 tell truncation from rounding down: -1100 ms gives -1 second, where
  // rounding down would give -2. In the same way 15,000 ticks before the epoch are -1.5 ms and
  // give -1.
  const Case cases[] = {
      {Utc(1970, 1, 1, 0, 0, 0, 0), 0, 0},
      {Utc(1970, 1, 1, 0, 0, 0, 999), 999, 0},
      {Utc(1969, 12, 31, 23, 59, 59, 500), -500, 0},
      {Utc(1969, 12, 31, 23, 59, 58, 900), -1100, -1},
      {{DateTime::UnixEpochTicks - 5'000, DateTimeKind::Utc}, 0, 0},  // half a millisecond before
      {{DateTime::UnixEpochTicks - 15'000, DateTimeKind::Utc}, -1, 0},
      {Utc(2000, 1, 1, 0, 0, 0, 0), 946'684'800'000, 946'684'800},
      {Utc(2035, 12, 31, 23, 59, 59, 0), 2'082'758'399'000, 2'082'758'399},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DateTimeExtensions::ToMillisecondsSinceEpoch(c.when), c.ms) << c.when.ticks;
    EXPECT_EQ(DateTimeExtensions::ToSecondsSinceEpoch(c.when), c.seconds) << c.when.ticks;
  }
  EXPECT_EQ(DateTimeExtensions::MaxEpoch, Utc(2035, 12, 31, 23, 59, 59, 0));
  // The lower limit is one second after the epoch, not the epoch itself.
  EXPECT_EQ(DateTimeExtensions::MinEpoch, Utc(1970, 1, 1, 0, 0, 1, 0));
}

TEST(DateTimeExtensionsTest, SecondsBeyond32BitsAreCutToTheirLowBits) {
  const DateTime far = Utc(2106, 2, 7, 6, 28, 16, 0);  // 2^32 seconds
  EXPECT_EQ(DateTimeExtensions::ToMillisecondsSinceEpoch(far), 4'294'967'296'000);
  // 2^32 has its low 32 bits all zero, so the seconds come out as 0, while the 64-bit millisecond
  // count above keeps the full value.
  EXPECT_EQ(DateTimeExtensions::ToSecondsSinceEpoch(far), 0);
}

TEST(DateTimeExtensionsTest, MillisecondsConvertBackAndTheExtremesRoundTrip) {
  EXPECT_EQ(DateTimeExtensions::ToDateTimeFromMillisecondsSinceEpoch(0), DateTimeExtensions::unixEpoch);
  EXPECT_EQ(DateTimeExtensions::unixEpoch.kind, DateTimeKind::Utc);
  EXPECT_EQ(DateTimeExtensions::ToDateTimeFromMillisecondsSinceEpoch(1'500),
            (DateTime{DateTime::UnixEpochTicks + 1'500 * kTicksPerMs, DateTimeKind::Utc}));
  // Negative input counts back from the epoch: -2 seconds are 2,000 ms, or 20,000,000 ticks before
  // it.
  EXPECT_EQ(DateTimeExtensions::ToDateTimeFromSecondsSinceEpoch(-2),
            (DateTime{DateTime::UnixEpochTicks - 2'000 * kTicksPerMs, DateTimeKind::Utc}));

  const DateTime max = DateTime::MaxValue(DateTimeKind::Utc);
  // The largest date-time has a part below one millisecond, which this count drops. Multiplying
  // the count back into ticks would therefore fall short, so the way back has to treat this one
  // value specially.
  EXPECT_EQ(DateTimeExtensions::ToMillisecondsSinceEpoch(max),
            DateTimeExtensions::dateTimeMaxValueMillisecondsSinceEpoch);
  EXPECT_EQ(DateTimeExtensions::ToDateTimeFromMillisecondsSinceEpoch(
                DateTimeExtensions::dateTimeMaxValueMillisecondsSinceEpoch),
            max)
      << "the largest date-time comes back exactly, not with its last ticks cut off";
  EXPECT_EQ(DateTimeExtensions::dateTimeMaxValueMillisecondsSinceEpoch, 253'402'300'799'999);

  const DateTime min = DateTime::MinValue(DateTimeKind::Utc);
  EXPECT_EQ(DateTimeExtensions::ToDateTimeFromMillisecondsSinceEpoch(DateTimeExtensions::ToMillisecondsSinceEpoch(min)),
            min);

  // Out of range: clamped, never overflowing.
  EXPECT_EQ(DateTimeExtensions::ToDateTimeFromMillisecondsSinceEpoch(INT64_MAX), max);
  EXPECT_EQ(DateTimeExtensions::ToDateTimeFromMillisecondsSinceEpoch(INT64_MIN), min);
  // Seconds would overflow already in the step to milliseconds, before ticks are reached, so a
  // clamp on the ticks alone would come too late.
  EXPECT_EQ(DateTimeExtensions::ToDateTimeFromSecondsSinceEpoch(INT64_MAX), max);
  EXPECT_EQ(DateTimeExtensions::ToDateTimeFromSecondsSinceEpoch(INT64_MIN), min);
}

TEST(DateTimeExtensionsTest, LocalAndUnspecifiedTimesAreReadInTheLocalZone) {
  // A POSIX rule string carries its own offsets and switch dates (the last Sundays of March and
  // October), so the test does not depend on installed zone files.
  ZoneScope zone("CET-1CEST,M3.5.0,M10.5.0/3");  // UTC+1, summer UTC+2
  struct Case {
    DateTime local;
    DateTime utc;
  };
  // One winter row at UTC+1, one summer row at UTC+2 with an unspecified kind, and one where 00:30
  // local on the first day of 1970 falls before the epoch in UTC.
  const Case cases[] = {
      {DateTime::FromParts(2020, 1, 1, 1, 0, 0, 0, DateTimeKind::Local), Utc(2020, 1, 1, 0, 0, 0, 0)},
      {DateTime::FromParts(2020, 7, 1, 2, 0, 0, 0, DateTimeKind::Unspecified), Utc(2020, 7, 1, 0, 0, 0, 0)},
      {DateTime::FromParts(1970, 1, 1, 0, 30, 0, 0, DateTimeKind::Local), Utc(1969, 12, 31, 23, 30, 0, 0)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DateTimeExtensions::ToUniversalTime(c.local), c.utc) << c.local.ticks;
    // The way back gives the same ticks, with the kind asked for even where the input's kind was
    // unspecified.
    EXPECT_EQ(DateTimeExtensions::ToLocalTime(c.utc, DateTimeKind::Local),
              (DateTime{c.local.ticks, DateTimeKind::Local}));
  }
  // The local time is turned into UTC before it is counted; without that step the result would be
  // 3,600 higher.
  EXPECT_EQ(DateTimeExtensions::ToSecondsSinceEpoch(cases[0].local), 1'577'836'800);
  EXPECT_EQ(DateTimeExtensions::ToLocalTime(cases[0].utc, DateTimeKind::Unspecified),
            (DateTime{cases[0].local.ticks, DateTimeKind::Unspecified}))
      << "converted, then given the requested kind";
  // A time that already has the wanted kind comes back without a second shift.
  EXPECT_EQ(DateTimeExtensions::ToLocalTime(cases[0].local, DateTimeKind::Local), cases[0].local);
  EXPECT_EQ(DateTimeExtensions::ToUniversalTime(cases[0].utc), cases[0].utc);
}

TEST(DateTimeExtensionsTest, ExtremesAreRelabelledNotShifted) {
  ZoneScope zone("EST5");  // UTC-5: the smallest local time would otherwise move forward
  EXPECT_EQ(DateTimeExtensions::ToUniversalTime(DateTime::MinValue(DateTimeKind::Local)),
            DateTime::MinValue(DateTimeKind::Utc));
  EXPECT_EQ(DateTimeExtensions::ToUniversalTime(DateTime::MaxValue(DateTimeKind::Unspecified)),
            DateTime::MaxValue(DateTimeKind::Utc));
  // In this direction five hours are taken off: the smallest value would leave the range, and the
  // largest would move back to an ordinary time. Both keep their ticks and change only their kind.
  EXPECT_EQ(DateTimeExtensions::ToLocalTime(DateTime::MinValue(DateTimeKind::Utc), DateTimeKind::Local),
            DateTime::MinValue(DateTimeKind::Local));
  EXPECT_EQ(DateTimeExtensions::ToLocalTime(DateTime::MaxValue(DateTimeKind::Utc), DateTimeKind::Local),
            DateTime::MaxValue(DateTimeKind::Local));
  // One tick away from an extreme is converted, and clamped at the edge of the range.
  EXPECT_EQ(DateTimeExtensions::ToLocalTime({1, DateTimeKind::Utc}, DateTimeKind::Local),
            DateTime::MinValue(DateTimeKind::Local));
}

using UtcNowTest = qvtest::EngineTest;

TEST_F(UtcNowTest, ReadsTheClockOncePerTick) {
  engine::ManualClock& clock = *engine().manualClock();
  const DateTime first = DateTimeExtensions::UtcNow();
  EXPECT_EQ(first, DateTime::FromUnixMilliseconds(clock.UtcMilliseconds()));
  EXPECT_EQ(first.kind, DateTimeKind::Utc);

  // Changes the wall clock without moving the tick counter, so a UtcNow that read the clock each
  // time would fail here.
  clock.SetUtcMilliseconds(clock.UtcMilliseconds() + 60'000);
  EXPECT_EQ(DateTimeExtensions::UtcNow(), first) << "same tick: the earlier reading";
  // Two milliseconds are enough to change the millisecond tick counter, which ends the life of the
  // earlier reading.
  clock.Advance(0.002);
  EXPECT_EQ(DateTimeExtensions::UtcNow(), DateTime::FromUnixMilliseconds(clock.UtcMilliseconds()));
}

// A cache that used -1 as its mark for "nothing read yet" would take this first call for a repeat
// and return an unset time.
TEST_F(UtcNowTest, TheFirstReadingIsFreshAtEveryTickValueIncludingMinusOne) {
  // Bring the wrapping tick counter to -1 before anything was read.
  engine::ManualClock& clock = *engine().manualClock();
  // The counter shows -1 at 4,294,967,295 ms. The jump stops short of that, and the rest comes
  // from the counter's starting value and the small steps below.
  clock.Advance(4'291'367.290);
  // Steps of 0.4 ms are shorter than one tick, so no counter value can be skipped; the limit of
  // 100 keeps a wrong start from looping on.
  for (int i = 0; i < 100 && engine().TickCount() != -1; ++i) clock.Advance(0.0004);
  ASSERT_EQ(engine().TickCount(), -1);
  EXPECT_EQ(DateTimeExtensions::UtcNow(), DateTime::FromUnixMilliseconds(clock.UtcMilliseconds()));

  clock.Advance(0.002);
  EXPECT_GE(engine().TickCount(), 0) << "the counter wrapped";
  // The step from -1 across zero counts as a new tick, so the clock is read again.
  EXPECT_EQ(DateTimeExtensions::UtcNow(), DateTime::FromUnixMilliseconds(clock.UtcMilliseconds()));
}

}  // namespace
