// Local notifications scheduled on the device, behind one backend per engine. The Android
// backend clears the game's notification ids (1000, 1001, ... as many as
// GameSDK::notifyEventCount) when it is made and on ClearAll. Nothing here catches: a failure
// of the Android side reaches the caller. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace engine {
class Engine;
}

namespace qv {

// A local-notification backend.
class INotification {
 public:
  virtual ~INotification() = default;
  virtual void Register(int32_t id, const std::string& title, const std::string& content, int32_t timeDelay,
                        bool repeat) = 0;
  virtual void Unregister(int32_t id) = 0;
  // Unregisters every game notification id.
  virtual void ClearAll() = 0;
};

class AndroidNotification final : public INotification {
 public:
  // The first game notification id.
  static constexpr int32_t kFirstEventId = 1000;

  // Clears the game's notifications.
  AndroidNotification();
  // Only id, content and delay reach the device.
  void Register(int32_t id, const std::string& title, const std::string& content, int32_t timeDelay,
                bool repeat) override;
  void Unregister(int32_t id) override;
  // In increasing order; a failure ends it at that id.
  void ClearAll() override;
};

class LocalNotifyManager {
 public:
  // The backend, made on first use; when making it fails, none is kept and the next use tries
  // again.
  static INotification& INSTANCE();
};

}  // namespace qv
