/*
 * Moves date-times to and from Unix-epoch numbers and hands out a UTC reading shared within one
 * engine tick. Second conversions go through the millisecond ones in both directions, so the range
 * rules sit in one place. Both ends of the range skip the zone shift, and only the tick reading
 * keeps state, in a module of the current engine.
 */
#include "services/time/date_time_extensions.h"

#include <limits>
#include <optional>

#include "engine/core/engine.h"

namespace qv {

namespace {

// The last reading of UtcNow, per engine: a new engine starts without one.
struct UtcNowCache {
  explicit UtcNowCache(engine::Engine&) {}
  // No tick value is set aside to mean "nothing read yet": the wrapping tick count takes each.
  std::optional<int32_t> lastTicks;
  DateTime lastDateTime;
};

// A positive zone offset would move ticks 0 off the minimum, and it would no longer compare equal
// to MinValue.
bool IsExtreme(const DateTime& d) { return d.ticks == 0 || d.ticks == DateTime::MaxTicks; }

}  // namespace

DateTime DateTimeExtensions::UtcNow() {
  engine::Engine& e = engine::Engine::Current();
  UtcNowCache& cache = e.Module<UtcNowCache>();
  const int32_t ticks = e.TickCount();
  // An empty optional differs from every number, so the first call reads the clock whatever the
  // tick count is.
  if (cache.lastTicks != ticks) {
    cache.lastDateTime = DateTime::FromUnixMilliseconds(e.UtcNowMilliseconds());
    cache.lastTicks = ticks;
  }
  return cache.lastDateTime;
}

DateTime DateTimeExtensions::ToUniversalTime(DateTime dateTime) {
  if (dateTime.kind == DateTimeKind::Utc) return dateTime;
  if (IsExtreme(dateTime)) return {dateTime.ticks, DateTimeKind::Utc};
  return dateTime.ToUniversalTime();
}

DateTime DateTimeExtensions::ToLocalTime(DateTime dateTime, DateTimeKind kind) {
  if (dateTime.kind == kind) return dateTime;
  if (IsExtreme(dateTime)) return {dateTime.ticks, kind};
  return {dateTime.ToLocalTime().ticks, kind};
}

int64_t DateTimeExtensions::ToMillisecondsSinceEpoch(DateTime dateTime) {
  return (ToUniversalTime(dateTime).ticks - unixEpoch.ticks) / DateTime::TicksPerMillisecond;
}

int32_t DateTimeExtensions::ToSecondsSinceEpoch(DateTime dateTime) {
  // The unsigned step wraps modulo 2^32: 2147483648 seconds come out as -2147483648.
  return static_cast<int32_t>(static_cast<uint32_t>(ToMillisecondsSinceEpoch(dateTime) / 1000));
}

DateTime DateTimeExtensions::ToDateTimeFromMillisecondsSinceEpoch(int64_t ms) {
  if (ms == dateTimeMaxValueMillisecondsSinceEpoch) return DateTime::MaxValue(DateTimeKind::Utc);
  return DateTime::FromUnixMilliseconds(ms);
}

DateTime DateTimeExtensions::ToDateTimeFromSecondsSinceEpoch(int64_t s) {
  constexpr int64_t kLimit = std::numeric_limits<int64_t>::max() / 1000;
  // Bounding first keeps the product within 64 bits; the millisecond conversion then clamps it to
  // the date range.
  const int64_t bounded = s > kLimit ? kLimit : s < -kLimit ? -kLimit : s;
  return ToDateTimeFromMillisecondsSinceEpoch(bounded * 1000);
}

}  // namespace qv
