// Time sources of the frame loop: a real clock for the client program and a manual clock that
// tests step and jump. Read on the main thread; the manual clock is not thread-safe.
#pragma once

#include <cstdint>

namespace engine {

class Clock {
 public:
  virtual ~Clock() = default;
  // Monotonic seconds since the clock was made, always above 0.
  virtual double RealSeconds() const = 0;
  // Wall clock: milliseconds since 1970-01-01 UTC.
  virtual int64_t UtcMilliseconds() const = 0;
};

class RealClock final : public Clock {
 public:
  RealClock();
  double RealSeconds() const override;
  int64_t UtcMilliseconds() const override;

 private:
  int64_t start_ns_;
};

class ManualClock final : public Clock {
 public:
  // Real time starts slightly above 0, as it does on a device.
  explicit ManualClock(int64_t utcMilliseconds = 1'700'000'000'000);
  double RealSeconds() const override { return real_; }
  int64_t UtcMilliseconds() const override { return utc_ms_; }

  // Moves real time and the wall clock forward together.
  void Advance(double seconds);
  // A suspended device: real time and wall clock jump, no frames run.
  void Suspend(double seconds) { Advance(seconds); }
  // The wall clock alone jumps (user changed the date).
  void SetUtcMilliseconds(int64_t ms) { utc_ms_ = ms; }

 private:
  double real_ = 0.001;
  double utc_rest_ = 0;
  int64_t utc_ms_;
};

// The millisecond tick counter of the system: milliseconds since boot as a signed 32-bit
// value that wraps around.
int32_t TickCountFrom(double realSeconds, int64_t bootOffsetMs);

}  // namespace engine
