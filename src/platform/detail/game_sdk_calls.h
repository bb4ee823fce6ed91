// The catch-all of GameSDK's operations, shared by the files that implement its families.
#pragma once

#include <exception>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "platform/game_sdk.h"

namespace qv {

namespace game_sdk_detail {

// The channels' prefixes of their informational engine log lines.
inline constexpr std::string_view kUCLog = "ucSDK, ";
inline constexpr std::string_view kQihuLog = "360sdk, ";
inline constexpr std::string_view kTencentLog = "Tencent sdk, ";
inline constexpr std::string_view kVivoLog = "Vivosdk: ";
inline constexpr std::string_view kXiaoMiLog = "XiaoMisdk: ";
inline constexpr std::string_view kXiaoYLog = "XiaoYsdk: ";

// Logs a failed platform call (operation and error text) and hands it to the SDK-error logger.
void ReportFailure(std::string_view operation, const std::string& error);

// An argument as the bridge takes it: dictionaries become the shared Java map (one per call).
template <class A>
decltype(auto) ToJava(AndroidCustomer& bridge, const A& arg) {
  if constexpr (std::is_same_v<A, TextDictionary>) {
    return engine::JavaObjectRef(bridge.DictionaryToMap(arg));
  } else {
    return (arg);
  }
}
}  // namespace game_sdk_detail

template <class F, class OnFailure>
bool GameSDK::Attempt(std::string_view operation, F&& call, OnFailure&& onFailure) {
  std::string error;
  try {
    call();
    return true;
  } catch (const std::exception& e) {
    error = e.what();
  } catch (...) {
    error = "unknown error";
  }
  game_sdk_detail::ReportFailure(operation, error);
  onFailure(error);
  return false;
}

template <class... A>
bool GameSDK::Forward(std::string_view operation, SdkClass cls, const char* method, const A&... args) {
  return Attempt(operation, [&] {
    AndroidCustomer& bridge = AndroidCustomer::INSTANCE();
    bridge.CallStatic(cls, method, game_sdk_detail::ToJava(bridge, args)...);
  });
}

template <class... A>
bool GameSDK::Forward(std::string_view operation, const BoolTextCallBack& callback, SdkClass cls, const char* method,
                      const A&... args) {
  return Attempt(
      operation,
      [&] {
        AndroidCustomer& bridge = AndroidCustomer::INSTANCE();
        bridge.CallStatic(cls, method, game_sdk_detail::ToJava(bridge, args)...);
      },
      [callback](const std::string& error) {
        if (callback) callback(false, error);
      });
}

template <class... A>
bool GameSDK::StartPurchase(std::string_view operation, PendingPurchases& waiting, std::string productID,
                            BoolTextCallBack callback, SdkClass cls, const char* method, const A&... args) {
  if (!Forward(operation, callback, cls, method, args...)) return false;
  // Queued even without a callback: the answer of this purchase must not reach a later one.
  waiting.push_back({std::move(productID), std::move(callback)});
  return true;
}

}  // namespace qv
