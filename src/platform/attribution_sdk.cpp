#include "platform/attribution_sdk.h"

#include "engine/android/android_java_class.h"

namespace qv {

void AttributionSdk::Init(const std::string& devKey, const std::string& appId, const std::string& receiver) {
  engine::AndroidJavaClass(ANDROID_CLASS_NAME).CallStatic("init", devKey, appId, receiver);
}

void AttributionSdk::Start() { engine::AndroidJavaClass(ANDROID_CLASS_NAME).CallStatic("start"); }

}  // namespace qv
