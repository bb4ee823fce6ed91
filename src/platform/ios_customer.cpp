/*
 * Converts the arguments of the iOS service calls and passes them to Native, which discards them.
 * Tables go through TableToJson and Adjust's numbers through LongFromNumberText, while most other
 * values pass unchanged. Conversions are evaluated before Native is entered, so a failing one
 * reaches the caller even though the native side does nothing. The object keeps no state of its
 * own between calls.
 */
#include "platform/ios_customer.h"

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "platform/number_text.h"

namespace qv {

namespace {
// The native side of the iOS bridge, inert in this build: it takes the converted arguments.
template <class... A>
void Native(const A&...) {}
}  // namespace

// The engine is accepted but not kept.
IOSCustomer::IOSCustomer(engine::Engine&) {}

// Looks the module up in the current engine on each call, so a reference should not be carried
// over to another engine.
IOSCustomer& IOSCustomer::INSTANCE() { return engine::Engine::Current().Module<IOSCustomer>(); }

// Uses ordered_json because the plain json type would sort the keys: entries b=2, a=1 give
// {"b":"2","a":"1"}. A repeated key keeps its first place and takes the last value.
std::string IOSCustomer::TableToJson(const TextDictionary& table) {
  // Starting from an explicit object makes an empty table come out as {} and not as null.
  nlohmann::ordered_json object = nlohmann::ordered_json::object();
  for (const auto& [key, value] : table.Entries()) object[key] = value;
  return object.dump();
}

std::string IOSCustomer::GetDeviceID() { return std::string(); }
std::string IOSCustomer::GetCountryCode() { return "CN"; }
std::string IOSCustomer::GetNetOperatorName() { return std::string(); }

void IOSCustomer::IAPRequestProduct(const std::string& productList) { Native(productList); }
void IOSCustomer::IAPSendPayRequest(const std::string& productID) { Native(productID); }

void IOSCustomer::InitCountly(const std::string& serverUrl, const std::string& appKey, const std::string& deviceID) {
  Native(serverUrl, appKey, deviceID);
}
void IOSCustomer::CountlyRecordEvent(const std::string& eventKey, int32_t count) { Native(eventKey, count); }
void IOSCustomer::CountlyRecordEvent(const std::string& eventKey, int32_t count, double sum) {
  Native(eventKey, count, sum);
}
void IOSCustomer::CountlyRecordEvent(const std::string& eventKey, int32_t count, const TextDictionary& segmentation) {
  // The native order differs from the parameter order: the segmentation comes before the count.
  Native(eventKey, TableToJson(segmentation), count);
}
void IOSCustomer::CountlyRecordEvent(const std::string& eventKey, int32_t count, const TextDictionary& segmentation,
                                     double sum) {
  Native(eventKey, TableToJson(segmentation), count, sum);
}
void IOSCustomer::CountlySetEventQueneSize(int32_t size) { Native(size); }

void IOSCustomer::InitWxShare(const std::string& appID) { Native(appID); }
void IOSCustomer::WXShareImage(const std::string& imgFilePath, int32_t shareType, int32_t thumbWidth,
                               int32_t thumbHeight) {
  Native(imgFilePath, shareType, thumbWidth, thumbHeight);
}

// The secrets arrive as doubles and must be whole numbers of at most 15 digits. For example
// 12345.0 becomes 12345, while 1.5 throws std::invalid_argument and nothing is passed on.
void IOSCustomer::AdjustInit(const std::string& appToken, double secretId, double secret_1, double secret_2,
                             double secret_3, double secret_4, bool isSandbox) {
  Native(appToken, LongFromNumberText(secretId), LongFromNumberText(secret_1), LongFromNumberText(secret_2),
         LongFromNumberText(secret_3), LongFromNumberText(secret_4), isSandbox);
}
void IOSCustomer::AdjustTrackEvent(const std::string& key, const std::string& value) { Native(key, value); }
void IOSCustomer::AdjustTrackEventMap(const std::string& key, const TextDictionary& eventMap) {
  Native(key, TableToJson(eventMap));
}
void IOSCustomer::AdjustTrackPurchase(const std::string& key, double revenue, const std::string& currency,
                                      const TextDictionary& eventMap) {
  Native(key, revenue, currency, TableToJson(eventMap));
}

void IOSCustomer::TouTiaoInit(const std::string& appName, const std::string& channel, int32_t appID, bool isDebug) {
  // The app id changes from number to text here, so 42 is passed as "42".
  Native(appName, channel, std::to_string(appID), isDebug);
}
void IOSCustomer::TouTiaoSetConfigParam(bool isNeedEncrypt, bool isSessionEnable) {
  Native(isNeedEncrypt, isSessionEnable);
}
void IOSCustomer::TouTiaoTrackRegister(const std::string& method, bool isSuccess) { Native(method, isSuccess); }
void IOSCustomer::TouTiaoTrackPurchase(const std::string& contentType, const std::string& contentName,
                                       const std::string& contentID, int32_t contentNum, const std::string& channel,
                                       const std::string& currency, bool isSuccess, int32_t amount) {
  Native(contentType, contentName, contentID, contentNum, channel, currency, isSuccess, amount);
}
void IOSCustomer::TouTiaoTrackLevel(int32_t level) { Native(level); }
void IOSCustomer::TouTiaoSetUserID(const std::string& userID) { Native(userID); }
void IOSCustomer::TouTiaoTrackEvent(const std::string& eventKey, const TextDictionary& eventMap) {
  Native(eventKey, TableToJson(eventMap));
}

}  // namespace qv
