/*
 * Derives the present server second from two stored numbers, the server's time and the local
 * second of its arrival. Nothing ticks here: each query recomputes the sum, or falls back to the
 * device clock.
 */
#include "services/time/u_game_time.h"

#include "engine/core/engine.h"
#include "services/time/date_time_extensions.h"

namespace qv {

UGameTime::UGameTime(engine::Engine& engine) : engine_(engine) {}

UGameTime& UGameTime::INSTANCE() { return engine::Engine::Current().Module<UGameTime>(); }

int32_t UGameTime::WholeSecondsSinceStartup() const { return static_cast<int32_t>(engine_.realtimeSinceStartup()); }

void UGameTime::InitServerTime(int32_t serverTime) {
  _serverTime = serverTime;
  // Given 1000 at 12.9 s, this keeps 12; a query at 15.2 s then answers 1000 + 15 - 12 = 1003.
  _serverInitTime = serverTime == 0 ? 0 : WholeSecondsSinceStartup();
}

int32_t UGameTime::GetNowTime() const {
  if (_serverTime == 0) return GetNowClientTime();
  // 32-bit wrapping sums, like the server's own 32-bit seconds.
  return static_cast<int32_t>(static_cast<uint32_t>(_serverTime) + static_cast<uint32_t>(WholeSecondsSinceStartup()) -
                              static_cast<uint32_t>(_serverInitTime));
}

int32_t UGameTime::GetNowClientTime() const {
  return DateTimeExtensions::ToSecondsSinceEpoch(DateTime::FromUnixMilliseconds(engine_.UtcNowMilliseconds()));
}

}  // namespace qv
