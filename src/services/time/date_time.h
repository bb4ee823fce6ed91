// A calendar moment as the platform keeps it: 100-nanosecond ticks since 0001-01-01 00:00:00
// with a kind that tells whether it is UTC, local or unspecified. Values run from MinValue
// (ticks 0) to MaxValue (9999-12-31 23:59:59.9999999). Local time is the process's time zone.
// Stateless; any thread.
#pragma once

#include <chrono>
#include <cstdint>

namespace qv {

enum class DateTimeKind { Unspecified = 0, Utc = 1, Local = 2 };

struct DateTime {
  static constexpr int64_t TicksPerMillisecond = 10'000;
  static constexpr int64_t TicksPerSecond = 10'000'000;
  static constexpr int64_t TicksPerDay = 86'400 * TicksPerSecond;
  static constexpr int64_t MaxTicks = 3'155'378'975'999'999'999;
  // Ticks of 1970-01-01 00:00:00.
  static constexpr int64_t UnixEpochTicks = 621'355'968'000'000'000;

  int64_t ticks = 0;
  DateTimeKind kind = DateTimeKind::Unspecified;

  static constexpr DateTime MinValue(DateTimeKind kind = DateTimeKind::Unspecified) { return {0, kind}; }
  static constexpr DateTime MaxValue(DateTimeKind kind = DateTimeKind::Unspecified) { return {MaxTicks, kind}; }
  // The moment of a proleptic Gregorian date and time of day; the parts must be valid.
  static constexpr DateTime FromParts(int year, unsigned month, unsigned day, int hour, int minute, int second,
                                      int millisecond, DateTimeKind kind) {
    using namespace std::chrono;
    const int64_t days = sys_days{std::chrono::year{year} / month / day}.time_since_epoch().count();
    const int64_t ms = ((int64_t{hour} * 60 + minute) * 60 + second) * 1000 + millisecond;
    return {UnixEpochTicks + days * TicksPerDay + ms * TicksPerMillisecond, kind};
  }
  // Milliseconds since 1970-01-01 UTC read from a clock, as a UTC moment (clamped to the range).
  static DateTime FromUnixMilliseconds(int64_t ms);

  // The same moment in UTC: UTC values are kept; local and unspecified ones are read as local
  // time. Results beyond the range are clamped to it.
  DateTime ToUniversalTime() const;
  // The same moment in local time: local values are kept; UTC and unspecified ones are read as
  // UTC. Results beyond the range are clamped to it.
  DateTime ToLocalTime() const;

  friend constexpr bool operator==(const DateTime&, const DateTime&) = default;
};

}  // namespace qv
