/*
 * Turns each wrapper call into one static call on the Android class named by ANDROID_CLASS_NAME.
 * No state is kept here, so nothing checks whether Init or Start came first; that order rests with
 * the caller.
 */
#include "platform/attribution_sdk.h"

#include "engine/android/android_java_class.h"
#include "platform/java_map.h"

namespace qv {

namespace {
engine::AndroidJavaClass Sdk() { return engine::AndroidJavaClass(AttributionSdk::ANDROID_CLASS_NAME); }
}  // namespace

void AttributionSdk::Init(const std::string& devKey, const std::string& appId, const std::string& receiver) {
  Sdk().CallStatic("init", devKey, appId, receiver);
}

void AttributionSdk::Start() { Sdk().CallStatic("start"); }

void AttributionSdk::SetCustomerUserId(const std::string& customerUserId) {
  Sdk().CallStatic("setCustomerUserId", customerUserId);
}

void AttributionSdk::SetCollectIMEI(bool collect) { Sdk().CallStatic("setCollectIMEI", collect); }

void AttributionSdk::SetImeiData(const std::string& imei) { Sdk().CallStatic("setImeiData", imei); }

void AttributionSdk::TrackEvent(const std::string& eventName, const TextDictionary& eventValues) {
  const auto& entries = eventValues.Entries();
  const engine::AndroidJavaClass sdk = Sdk();
  // The named local keeps the Java map alive until trackEvent has returned, since the call is
  // given only the map's ref().
  const engine::AndroidJavaObject map = NewJavaMap(entries);
  sdk.CallStatic("trackEvent", eventName, map.ref());
}

}  // namespace qv
