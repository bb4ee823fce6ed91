/*
 * Supplies elapsed and wall-clock time from the system or from manual steps, and derives the
 * wrapping tick counter from elapsed time.
 */
#include "engine/core/clock.h"

#include <chrono>
#include <cmath>

namespace engine {

namespace {
int64_t SteadyNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}
}  // namespace

RealClock::RealClock() : start_ns_(SteadyNs()) {}

// The added millisecond keeps the result above 0 even when read at once after construction.
double RealClock::RealSeconds() const { return 0.001 + static_cast<double>(SteadyNs() - start_ns_) * 1e-9; }

int64_t RealClock::UtcMilliseconds() const {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

ManualClock::ManualClock(int64_t utcMilliseconds) : utc_ms_(utcMilliseconds) {}

void ManualClock::Advance(double seconds) {
  if (seconds <= 0) return;
  real_ += seconds;
  // Carries the fraction of a millisecond between calls. Two steps of 0.0006 s add 0 and then 1
  // ms, leaving about 0.2.
  utc_rest_ += seconds * 1000.0;
  double whole = std::floor(utc_rest_);
  utc_ms_ += static_cast<int64_t>(whole);
  utc_rest_ -= whole;
}

int32_t TickCountFrom(double realSeconds, int64_t bootOffsetMs) {
  // Adds in unsigned 64 bits, then keeps the low 32 bits: 2147483648 ms reads as -2147483648.
  auto ms = static_cast<uint64_t>(bootOffsetMs) + static_cast<uint64_t>(realSeconds * 1000.0);
  return static_cast<int32_t>(static_cast<uint32_t>(ms));
}

}  // namespace engine
