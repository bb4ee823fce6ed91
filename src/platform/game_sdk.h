// The scripts' one door to the platform SDKs: a component on the scene object named and tagged
// "GameSDK", kept across scene loads. Every forwarded call runs inside one catch-all: a failure
// on the Android side is handed to Firebase_LogSDKException and the operation answers its
// fallback; nothing is raised to the caller. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/component.h"

namespace qv {

class GameSDK : public engine::Behaviour {
 public:
  static constexpr const char* kObjectName = "GameSDK";  // also its tag

  // The live component; else the one on the object tagged "GameSDK" (added there when missing,
  // and that object kept across scene loads); else a new kept object "GameSDK" with that tag.
  static GameSDK* INSTANCE();

  // The device identifier from the Android utility class; the empty text when the call fails.
  std::string GetDeviceID();

  // Starts the attribution SDK with `devKey` and `appId` on the first successful call of the
  // process (this engine), with this object as the receiver of its callbacks; later calls do
  // nothing. `gcmId` is not used.
  static void AppsFlyer_Init(const std::string& devKey, const std::string& appId, const std::string& gcmId);
  // Reports a numbered launch step to analytics, which is inert in this build.
  static void Firebase_LogLaunch(int32_t step);
  // Where every catch-all hands a failed call; records nothing in this build.
  static void Firebase_LogSDKException(std::string_view sdkName);

 private:
  // Runs `call`, answering `fallback` after handing any failure to Firebase_LogSDKException.
  template <class R, class F>
  static R Guarded(std::string_view operation, R fallback, F&& call) {
    try {
      return call();
    } catch (...) {
      Firebase_LogSDKException(operation);
      return fallback;
    }
  }
};

}  // namespace qv
