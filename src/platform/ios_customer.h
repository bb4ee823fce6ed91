// The iOS half of the platform bridge for the services that exist on both platforms. Nothing in
// this build calls it: its native side is inert, answering fixed values and doing nothing else.
// The conversions before the native calls are those an iOS build would make (tables to JSON
// texts, Adjust's secret numbers to integers, TouTiao's app id to text) and fail as they would.
// One per engine, made on first use; main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "platform/text_dictionary.h"

namespace engine {
class Engine;
}

namespace qv {

class IOSCustomer {
 public:
  // Made by INSTANCE through the engine.
  explicit IOSCustomer(engine::Engine& engine);
  static IOSCustomer& INSTANCE();

  // The dictionary as a JSON object of string members, in its order; throws
  // std::invalid_argument for an absent dictionary.
  static std::string TableToJson(const TextDictionary& table);

  // The empty text.
  std::string GetDeviceID();
  // "CN".
  std::string GetCountryCode();
  // The empty text.
  std::string GetNetOperatorName();
  void IAPRequestProduct(const std::string& productList);
  void IAPSendPayRequest(const std::string& productID);
  void InitCountly(const std::string& serverUrl, const std::string& appKey, const std::string& deviceID);
  void CountlyRecordEvent(const std::string& eventKey, int32_t count);
  void CountlyRecordEvent(const std::string& eventKey, int32_t count, double sum);
  void CountlyRecordEvent(const std::string& eventKey, int32_t count, const TextDictionary& segmentation);
  void CountlyRecordEvent(const std::string& eventKey, int32_t count, const TextDictionary& segmentation, double sum);
  void CountlySetEventQueneSize(int32_t size);
  void InitWxShare(const std::string& appID);
  void WXShareImage(const std::string& imgFilePath, int32_t shareType, int32_t thumbWidth, int32_t thumbHeight);
  void AdjustInit(const std::string& appToken, double secretId, double secret_1, double secret_2, double secret_3,
                  double secret_4, bool isSandbox);
  void AdjustTrackEvent(const std::string& key, const std::string& value);
  void AdjustTrackEventMap(const std::string& key, const TextDictionary& eventMap);
  void AdjustTrackPurchase(const std::string& key, double revenue, const std::string& currency,
                           const TextDictionary& eventMap);
  void TouTiaoInit(const std::string& appName, const std::string& channel, int32_t appID, bool isDebug);
  void TouTiaoSetConfigParam(bool isNeedEncrypt, bool isSessionEnable);
  void TouTiaoTrackRegister(const std::string& method, bool isSuccess);
  void TouTiaoTrackPurchase(const std::string& contentType, const std::string& contentName,
                            const std::string& contentID, int32_t contentNum, const std::string& channel,
                            const std::string& currency, bool isSuccess, int32_t amount);
  void TouTiaoTrackLevel(int32_t level);
  void TouTiaoSetUserID(const std::string& userID);
  void TouTiaoTrackEvent(const std::string& eventKey, const TextDictionary& eventMap);
};

}  // namespace qv
