/*
 * Forwards each operation to a static Java method, picked by an SdkClass value and a method name.
 * The value indexes both the name table and the cache of class handles, so a class is looked up
 * when an operation first needs it. Most operations pass their arguments straight on; the product
 * request builds a JSON record first, and dictionaries are copied into one reused Java map.
 */
#include "platform/android_customer.h"

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "platform/java_map.h"

namespace qv {

namespace {

// By SdkClass, in its order.
constexpr std::array<const char*, kSdkClassCount> kClassNames = {
    AndroidCustomer::ANDROID_UTILS_CLASS_NAME,       AndroidCustomer::ANDROID_PERMISSION_CLASS_NAME,
    AndroidCustomer::ANDROID_GPSTORE_CLASS_NAME,     AndroidCustomer::ANDROID_GOOGLEPLAY_CLASS_NAME,
    AndroidCustomer::ANDROID_COUNTLY_CLASS_NAME,     AndroidCustomer::ANDROID_ALIPAY_CLASS_NAME,
    AndroidCustomer::ANDROID_WXPAY_CLASS_NAME,       AndroidCustomer::ANDROID_WXSHARE_CLASS_NAME,
    AndroidCustomer::ANDROID_LOCALNOTIFY_CLASS_NAME, AndroidCustomer::ANDROID_YIJIE_CLASS_NAME,
    AndroidCustomer::ANDROID_FIREBASE_CLASS_NAME,    AndroidCustomer::ANDROID_TD_CLASS_NAME,
    AndroidCustomer::ANDROID_TDAD_CLASS_NAME,        AndroidCustomer::ANDROID_HMS_CLASS_NAME,
    AndroidCustomer::ANDROID_UC_CLASS_NAME,          AndroidCustomer::ANDROID_OPPO_CLASS_NAME,
    AndroidCustomer::ANDROID_360_CLASS_NAME,         AndroidCustomer::ANDROID_Tencent_CLASS_NAME,
    AndroidCustomer::ANDROID_Vivo_CLASS_NAME,        AndroidCustomer::ANDROID_XiaoMi_CLASS_NAME,
    AndroidCustomer::ANDROID_SY37_CLASS_NAME,        AndroidCustomer::ANDROID_TMML_CLASS_NAME,
    AndroidCustomer::ANDROID_XIAOY_CLASS_NAME,       AndroidCustomer::ANDROID_ADJUST_CLASS_NAME,
    AndroidCustomer::ANDROID_TOUTIAO_CLASS_NAME,
};

}  // namespace

AndroidCustomer::AndroidCustomer(engine::Engine&) {}

AndroidCustomer& AndroidCustomer::INSTANCE() { return engine::Engine::Current().Module<AndroidCustomer>(); }

// The enum value is the index, so a new SdkClass needs its name at the same position in
// kClassNames and a higher kSdkClassCount. An entry left out at the end would compile and give a
// null name.
const char* AndroidCustomer::ClassName(SdkClass cls) { return kClassNames[static_cast<size_t>(cls)]; }

const engine::AndroidJavaClass& AndroidCustomer::Class(SdkClass cls) {
  // A reference to the slot itself, so the handle made below stays cached and the returned
  // reference holds as long as this object.
  std::optional<engine::AndroidJavaClass>& slot = _classes[static_cast<size_t>(cls)];
  if (!slot) slot.emplace(ClassName(cls));
  return *slot;
}

const engine::JavaObjectRef& AndroidCustomer::DictionaryToMap(const TextDictionary& dictionary) {
  // Read before the map is touched, so an exception here leaves the shared map as it was.
  const auto& entries = dictionary.Entries();
  if (!_objHashMap) _objHashMap.emplace("java.util.HashMap");
  // Every result refers to this same map, so pass it to Java before calling again: the next call
  // refills it.
  FillJavaMap(*_objHashMap, entries);
  return _objHashMap->ref();
}

std::string AndroidCustomer::GetDeviceID() { return CallStatic<std::string>(SdkClass::Utils, "getDeviceID"); }

std::string AndroidCustomer::GetCountryCode() { return CallStatic<std::string>(SdkClass::Utils, "getCountryCode"); }

std::string AndroidCustomer::GetNetOperatorName() { return CallStatic<std::string>(SdkClass::Utils, "getNetOperator"); }

void AndroidCustomer::ShowMessageOK(const std::string& title, const std::string& message, const std::string& okText) {
  CallStatic(SdkClass::Utils, "showMessageOK", title, message, okText);
}

bool AndroidCustomer::StartActivity(const std::string& uri, bool newTask) {
  return CallStatic<bool>(SdkClass::Utils, "startActivity", uri, newTask);
}

void AndroidCustomer::GPRequestProduct(const std::string& productList) {
  nlohmann::json skus = nlohmann::json::array();
  for (size_t start = 0;;) {
    const size_t bar = productList.find('|', start);
    // For "a|b|" the pieces are "a", "b" and "". The last start equals the length, which substr
    // accepts, and without a further bar the oversized count is cut to the end of the string. An
    // empty list gives one empty id.
    skus.push_back(productList.substr(start, bar - start));
    if (bar == std::string::npos) break;
    start = bar + 1;
  }
  // The example above becomes {"SKU":["a","b",""]}. dump() throws if an id is not valid UTF-8.
  CallStatic(SdkClass::GPStore, "createIAB", nlohmann::json{{"SKU", std::move(skus)}}.dump());
}

void AndroidCustomer::RegisterLocalNotify(int32_t id, const std::string& content, int32_t timeDelay) {
  CallStatic(SdkClass::LocalNotify, "addNotification", id, content, timeDelay);
  // Logged only when the Java call did not throw. The values are joined without separators: id 7,
  // content "Hi" and delay 60 end the line with "addNotification7Hi60".
  engine::Debug::Log("classLocalNotify CallStatic addNotification" + std::to_string(id) + content +
                     std::to_string(timeDelay));
}

// Java finds the method by this exact string, so its spelling must stay the same as in the Java
// class.
void AndroidCustomer::UnregisterLocalNotify(int32_t id) { CallStatic(SdkClass::LocalNotify, "cancleNotification", id); }

}  // namespace qv
