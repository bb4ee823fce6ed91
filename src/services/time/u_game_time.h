// The game clock: the server's Unix time, once given, kept running on the engine's real time
// since start-up, so that changing the device clock does not move it. One instance per engine.
// Main thread only.
#pragma once

#include <cstdint>

namespace engine {
class Engine;
}

namespace qv {

class UGameTime {
 public:
  // Made by INSTANCE through the engine.
  explicit UGameTime(engine::Engine& engine);

  // The current engine's instance, made on first use.
  static UGameTime& INSTANCE();

  // Stores the server's Unix seconds and the whole seconds of real time at which they arrived;
  // 0 forgets the server time.
  void InitServerTime(int32_t serverTime);
  // The server time plus the whole seconds of real time since it was given, or the device's
  // UTC Unix seconds when there is no server time.
  int32_t GetNowTime() const;
  // The device's UTC clock in Unix seconds.
  int32_t GetNowClientTime() const;

 private:
  int32_t WholeSecondsSinceStartup() const;

  engine::Engine& engine_;
  int32_t _serverTime = 0;
  int32_t _serverInitTime = 0;
};

}  // namespace qv
