// The attribution SDK's wrapper: starts install and launch attribution through its Android
// class. Raises engine::AndroidJavaException as the bridge does; main thread only.
#pragma once

#include <string>

namespace qv {

class AttributionSdk {
 public:
  static constexpr const char* ANDROID_CLASS_NAME = "com.quorvan.ovx.attribution.AttributionInterface";

  // "init"(devKey, appId, receiver): `receiver` names the scene object that gets its callbacks.
  static void Init(const std::string& devKey, const std::string& appId, const std::string& receiver);
  // "start"(): begins tracking.
  static void Start();
};

}  // namespace qv
