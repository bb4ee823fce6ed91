#include "services/time/date_time.h"

#include <ctime>

namespace qv {

namespace {

int64_t Clamp(int64_t ticks) { return ticks < 0 ? 0 : ticks > DateTime::MaxTicks ? DateTime::MaxTicks : ticks; }

// The local zone's offset from UTC, in ticks, at the UTC moment `utcTicks`.
int64_t LocalOffsetAt(int64_t utcTicks) {
  int64_t seconds = (utcTicks - DateTime::UnixEpochTicks) / DateTime::TicksPerSecond;
  time_t t = static_cast<time_t>(seconds);
  std::tm local{};
  if (localtime_r(&t, &local) == nullptr) return 0;
  return static_cast<int64_t>(local.tm_gmtoff) * DateTime::TicksPerSecond;
}

}  // namespace

DateTime DateTime::FromUnixMilliseconds(int64_t ms) {
  constexpr int64_t kMinMs = -UnixEpochTicks / TicksPerMillisecond;
  constexpr int64_t kMaxMs = (MaxTicks - UnixEpochTicks) / TicksPerMillisecond;
  if (ms < kMinMs) return MinValue(DateTimeKind::Utc);
  if (ms > kMaxMs) return MaxValue(DateTimeKind::Utc);
  return {UnixEpochTicks + ms * TicksPerMillisecond, DateTimeKind::Utc};
}

DateTime DateTime::ToUniversalTime() const {
  if (kind == DateTimeKind::Utc) return *this;
  // The offset that applies at the local moment: guess from the local ticks read as UTC, then
  // correct once, which settles every zone whose offset does not change twice within a day.
  int64_t guess = ticks - LocalOffsetAt(ticks);
  return {Clamp(ticks - LocalOffsetAt(guess)), DateTimeKind::Utc};
}

DateTime DateTime::ToLocalTime() const {
  if (kind == DateTimeKind::Local) return *this;
  return {Clamp(ticks + LocalOffsetAt(ticks)), DateTimeKind::Local};
}

}  // namespace qv
