// The attribution SDK's wrapper: install and launch attribution and events through its Android
// class. Raises engine::AndroidJavaException as the bridge does (std::invalid_argument for an
// absent event map); main thread only.
#pragma once

#include <string>

#include "platform/text_dictionary.h"

namespace qv {

class AttributionSdk {
 public:
  static constexpr const char* ANDROID_CLASS_NAME = "com.quorvan.ovx.attribution.AttributionInterface";

  // "init"(devKey, appId, receiver): `receiver` names the scene object that gets its callbacks.
  static void Init(const std::string& devKey, const std::string& appId, const std::string& receiver);
  // "start"(): begins tracking.
  static void Start();
  // "setCustomerUserId"(id).
  static void SetCustomerUserId(const std::string& customerUserId);
  // "setCollectIMEI"(collect).
  static void SetCollectIMEI(bool collect);
  // "setImeiData"(imei): the IMEI to report when the SDK does not collect it.
  static void SetImeiData(const std::string& imei);
  // "trackEvent"(name, map), the map a java.util.HashMap of the event's values.
  static void TrackEvent(const std::string& eventName, const TextDictionary& eventValues);
};

}  // namespace qv
