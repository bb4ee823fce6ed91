// Unix-epoch conversions of date-times in milliseconds and seconds, and a cached reading of the
// current UTC time. The conversions keep no state and may run on any thread; UtcNow reads the
// current engine's clock and belongs to the main thread.
#pragma once

#include <cstdint>

#include "services/time/date_time.h"

namespace qv {

class DateTimeExtensions {
 public:
  static constexpr DateTime unixEpoch{DateTime::UnixEpochTicks, DateTimeKind::Utc};
  // Milliseconds from the epoch to the largest date-time (its last 9999 ticks cut off).
  static constexpr int64_t dateTimeMaxValueMillisecondsSinceEpoch =
      (DateTime::MaxTicks - DateTime::UnixEpochTicks) / DateTime::TicksPerMillisecond;
  // Bounds for callers; nothing here uses them.
  static constexpr DateTime MinEpoch{DateTime::UnixEpochTicks + DateTime::TicksPerSecond, DateTimeKind::Utc};
  static constexpr DateTime MaxEpoch = DateTime::FromParts(2035, 12, 31, 23, 59, 59, 0, DateTimeKind::Utc);

  // The current UTC date-time, read from the engine's clock at most once per millisecond tick
  // of the system (Engine::TickCount): within one tick the earlier reading is returned.
  static DateTime UtcNow();
  // UTC values unchanged; the two extremes relabelled UTC without shifting; else converted.
  static DateTime ToUniversalTime(DateTime dateTime);
  // Values of that kind unchanged; the extremes relabelled; else converted to local time and
  // labelled `kind`.
  static DateTime ToLocalTime(DateTime dateTime, DateTimeKind kind);
  // Whole milliseconds from the epoch to the moment in UTC, truncated toward zero.
  static int64_t ToMillisecondsSinceEpoch(DateTime dateTime);
  // Whole seconds (truncated toward zero) cut to 32 bits.
  static int32_t ToSecondsSinceEpoch(DateTime dateTime);
  // The epoch plus `ms` as UTC; dateTimeMaxValueMillisecondsSinceEpoch gives the largest
  // date-time exactly; values beyond the range are clamped to it.
  static DateTime ToDateTimeFromMillisecondsSinceEpoch(int64_t ms);
  static DateTime ToDateTimeFromSecondsSinceEpoch(int64_t s);
};

}  // namespace qv
