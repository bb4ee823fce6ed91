// Date-time values of the socket client and its cached UTC clock with Unix-epoch conversions.
// Everything here may be called from any thread.
#pragma once

#include <cstdint>

namespace qv::Assets::Network::Utility {

enum class DateTimeKind { Unspecified, Utc, Local };

// A point in time: 100-nanosecond ticks since 0001-01-01 00:00:00, and the clock it was read on.
struct DateTime {
  static constexpr int64_t TicksPerMillisecond = 10'000;
  static constexpr int64_t TicksPerSecond = 10'000'000;
  static constexpr int64_t MinTicks = 0;
  static constexpr int64_t MaxTicks = 3'155'378'975'999'999'999;  // 9999-12-31 23:59:59.9999999

  int64_t Ticks = 0;
  DateTimeKind Kind = DateTimeKind::Unspecified;

  static constexpr DateTime MinValue(DateTimeKind kind = DateTimeKind::Unspecified) { return {MinTicks, kind}; }
  static constexpr DateTime MaxValue(DateTimeKind kind = DateTimeKind::Unspecified) { return {MaxTicks, kind}; }
  friend constexpr bool operator==(DateTime a, DateTime b) = default;
};

class DateTimeEx {
 public:
  static constexpr DateTime unixEpoch{621'355'968'000'000'000, DateTimeKind::Utc};
  // Milliseconds from the epoch to the largest date-time, truncated.
  static constexpr int64_t dateTimeMaxValueMillisecondsSinceEpoch =
      (DateTime::MaxTicks - unixEpoch.Ticks) / DateTime::TicksPerMillisecond;

  // The current UTC time, read from the clock at most once per millisecond of the system tick
  // count: every caller within one tick sees the same value.
  static DateTime UtcNow();
  // `dateTime` as UTC: unchanged when it is UTC, the extremes kept (as UTC), otherwise converted
  // from the device's local time zone.
  static DateTime ToUniversalTime(DateTime dateTime);
  // `dateTime` as local time of kind `kind`: unchanged when it already has that kind, the
  // extremes kept (with `kind`), otherwise converted from UTC.
  static DateTime ToLocalTime(DateTime dateTime, DateTimeKind kind);
  // Milliseconds since 1970-01-01 UTC, truncated toward zero.
  static int64_t ToMillisecondsSinceEpoch(DateTime dateTime);
  // Seconds since 1970-01-01 UTC, truncated toward zero.
  static int64_t ToSecondsSinceEpoch(DateTime dateTime);
  // The UTC date-time `ms` milliseconds after the epoch; the largest date-time for
  // dateTimeMaxValueMillisecondsSinceEpoch. Throws ArgumentOutOfRangeError outside the range of
  // date-times.
  static DateTime ToDateTimeFromMillisecondsSinceEpoch(int64_t ms);
  static DateTime ToDateTimeFromSecondsSinceEpoch(int64_t s);
};

}  // namespace qv::Assets::Network::Utility
