/*
 * Converts date-times between UTC, local wall-clock time and Unix-epoch counts, and supplies the
 * current UTC time from a cache. Conversions to epoch counts pass through UTC first, and zone
 * offsets come from the C library in whole seconds. Zone shifts are clamped to the valid tick
 * range, whereas epoch counts outside it throw. The cache behind UtcNow is guarded by its own
 * mutex.
 */
#include "net/date_time_ex.h"

#include <algorithm>
#include <ctime>
#include <limits>
#include <mutex>
#include <string>

#include "net/net_clock.h"
#include "services/random/argument_error.h"

namespace qv::Assets::Network::Utility {

namespace {

// The smallest and largest values skip zone shifts, so they still compare equal to the limits
// after a conversion.
bool IsExtreme(DateTime t) { return t.Ticks == DateTime::MinTicks || t.Ticks == DateTime::MaxTicks; }

int64_t ClampTicks(int64_t ticks) { return std::clamp(ticks, DateTime::MinTicks, DateTime::MaxTicks); }

// Whole seconds since the epoch of a tick count (floor), and the ticks for a number of seconds.
int64_t EpochSeconds(int64_t ticks) {
  // Division alone would round toward zero. One tick before the epoch must give -1, not 0: -((1 +
  // 9,999,999) / 10,000,000) is -1.
  int64_t rel = ticks - DateTimeEx::unixEpoch.Ticks;
  return rel >= 0 ? rel / DateTime::TicksPerSecond
                  : -((-rel + DateTime::TicksPerSecond - 1) / DateTime::TicksPerSecond);
}

// The local time zone's offset from UTC, in seconds, at the UTC instant `utcSeconds`.
int64_t LocalOffsetAtUtc(int64_t utcSeconds) {
  std::time_t t = static_cast<std::time_t>(utcSeconds);
  std::tm local{};
  if (localtime_r(&t, &local) == nullptr) return 0;
  return local.tm_gmtoff;
}

// The local time zone's offset from UTC, in seconds, for the wall-clock reading `localSeconds`.
int64_t LocalOffsetAtLocal(int64_t localSeconds) {
  std::time_t t = static_cast<std::time_t>(localSeconds);
  std::tm fields{};
  // gmtime_r only splits the reading into fields; mktime then reads those as local time. At two
  // hours ahead of UTC, a reading of 12:00 (43,200) gives 10:00 UTC (36,000), so the offset is
  // 7,200.
  if (gmtime_r(&t, &fields) == nullptr) return 0;
  // A negative value lets mktime work out whether daylight saving applies.
  fields.tm_isdst = -1;
  std::time_t utc = std::mktime(&fields);
  // This value marks a failure but is also the real instant one second before the epoch; both take
  // the offset found by treating the reading as UTC.
  if (utc == static_cast<std::time_t>(-1)) return LocalOffsetAtUtc(localSeconds);
  return localSeconds - static_cast<int64_t>(utc);
}

// The cached reading behind UtcNow; the tick count and its time change together.
struct UtcCache {
  std::mutex mutex;
  int32_t lastTicks = -1;
  bool valid = false;  // -1 is also a valid tick count once the counter wraps
  DateTime lastDateTime;
};

UtcCache& Cache() {
  static UtcCache cache;
  return cache;
}

}  // namespace

DateTime DateTimeEx::UtcNow() {
  const int32_t ticks = NetClock::TickCount();
  UtcCache& c = Cache();
  std::lock_guard lock(c.mutex);
  // Testing for a different count, not a larger one, keeps the cache refreshing after the counter
  // wraps.
  if (!c.valid || ticks != c.lastTicks) {
    c.lastDateTime =
        DateTime{unixEpoch.Ticks + NetClock::UtcMilliseconds() * DateTime::TicksPerMillisecond, DateTimeKind::Utc};
    c.lastTicks = ticks;
    c.valid = true;
  }
  return c.lastDateTime;
}

DateTime DateTimeEx::ToUniversalTime(DateTime dateTime) {
  if (dateTime.Kind == DateTimeKind::Utc) return dateTime;
  if (IsExtreme(dateTime)) return {dateTime.Ticks, DateTimeKind::Utc};
  // Unspecified times reach this point too and are treated as local.
  int64_t offset = LocalOffsetAtLocal(EpochSeconds(dateTime.Ticks));
  return {ClampTicks(dateTime.Ticks - offset * DateTime::TicksPerSecond), DateTimeKind::Utc};
}

DateTime DateTimeEx::ToLocalTime(DateTime dateTime, DateTimeKind kind) {
  if (dateTime.Kind == kind) return dateTime;
  if (IsExtreme(dateTime)) return {dateTime.Ticks, kind};
  DateTime utc = ToUniversalTime(dateTime);
  int64_t offset = LocalOffsetAtUtc(EpochSeconds(utc.Ticks));
  // The offset is a whole number of seconds, so the fraction of a second survives.
  return {ClampTicks(utc.Ticks + offset * DateTime::TicksPerSecond), kind};
}

int64_t DateTimeEx::ToMillisecondsSinceEpoch(DateTime dateTime) {
  return (ToUniversalTime(dateTime).Ticks - unixEpoch.Ticks) / DateTime::TicksPerMillisecond;
}

int64_t DateTimeEx::ToSecondsSinceEpoch(DateTime dateTime) { return ToMillisecondsSinceEpoch(dateTime) / 1000; }

DateTime DateTimeEx::ToDateTimeFromMillisecondsSinceEpoch(int64_t ms) {
  // The constant lost the last 9,999 ticks to truncation; this case restores the exact maximum.
  if (ms == dateTimeMaxValueMillisecondsSinceEpoch) return DateTime::MaxValue(DateTimeKind::Utc);
  constexpr int64_t kMinMs = (DateTime::MinTicks - unixEpoch.Ticks) / DateTime::TicksPerMillisecond;
  if (ms < kMinMs || ms > dateTimeMaxValueMillisecondsSinceEpoch)
    throw ArgumentOutOfRangeError("ms", std::to_string(ms), "milliseconds outside the range of date-times");
  return {unixEpoch.Ticks + ms * DateTime::TicksPerMillisecond, DateTimeKind::Utc};
}

DateTime DateTimeEx::ToDateTimeFromSecondsSinceEpoch(int64_t s) {
  constexpr int64_t kLimit = std::numeric_limits<int64_t>::max() / 1000;
  // This bound only keeps the multiplication by 1000 from overflowing. A value such as
  // 300,000,000,000 passes it and is rejected by the millisecond conversion, whose error names ms.
  if (s > kLimit || s < -kLimit)
    throw ArgumentOutOfRangeError("s", std::to_string(s), "seconds outside the range of date-times");
  return ToDateTimeFromMillisecondsSinceEpoch(s * 1000);
}

}  // namespace qv::Assets::Network::Utility
