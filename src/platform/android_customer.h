// The Android half of the platform bridge: each SDK operation of GameSDK becomes one static
// call on a class of the maker's Android SDK. It catches nothing: a missing class or method or
// an exception raised on the Java side reaches the caller as engine::AndroidJavaException.
// One per engine, made on first use; main thread only.
#pragma once

#include <optional>
#include <string>

#include "engine/android/android_java_class.h"

namespace engine {
class Engine;
}

namespace qv {

class AndroidCustomer {
 public:
  static constexpr const char* ANDROID_UTILS_CLASS_NAME = "com.quorvan.ovx.utils.AndroidUtils";

  // Made by INSTANCE through the engine.
  explicit AndroidCustomer(engine::Engine& engine);
  static AndroidCustomer& INSTANCE();

  // "getDeviceID" of the utility class: the device identifier.
  std::string GetDeviceID();

 private:
  // The handle in `slot`, made from `className` on first use; a failed look-up leaves the slot
  // empty, so the next call tries again.
  static const engine::AndroidJavaClass& Handle(std::optional<engine::AndroidJavaClass>& slot, const char* className);

  std::optional<engine::AndroidJavaClass> _classUtils;
};

}  // namespace qv
