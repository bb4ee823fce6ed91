// The listener of the channel aggregator's answers: turns logins, switches, logouts, payments
// and exits into the scripts' callbacks (set by GameSDK's Quick operations) and into GameSDK's
// SDK login state, which changes also when no callback is set. It lives on its own kept scene
// object named QuickSDK::kListenerObjectName, made with GameSDK, and registers itself with
// the aggregator when it starts. Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "platform/quick_sdk.h"
#include "services/queue/callback.h"

namespace qv {

class GameQuickSdk : public QuickSDKListener {
 public:
  static constexpr const char* kObjectName = QuickSDK::kListenerObjectName;

  // (success, the user info as JSON text or the error text).
  Callback<void(bool, const std::string&)> onLogin;
  // ("Switch" for a switched account, "Logout" for a logout).
  Callback<void(const std::string&)> onLogout;
  // (the empty text).
  Callback<void(const std::string&)> onExit;
  // (0 paid, 1 failed, 2 cancelled; the pay result as JSON text).
  Callback<void(int32_t, const std::string&)> onPay;

  void Start() override;

  void onInitSuccess() override {}
  void onInitFailed(const quick::ErrorMsg&) override {}
  void onLoginSuccess(const quick::UserInfo& user) override;
  void onSwitchAccountSuccess(const quick::UserInfo& user) override;
  void onLoginFailed(const quick::ErrorMsg& error) override;
  void onLogoutSuccess() override;
  void onSucceed(const std::string&) override {}
  void onFailed(const std::string&) override {}
  void onPaySuccess(const quick::PayResult& result) override { AnswerPay(0, result); }
  void onPayFailed(const quick::PayResult& result) override { AnswerPay(1, result); }
  void onPayCancel(const quick::PayResult& result) override { AnswerPay(2, result); }
  // Then asks the aggregator to end the game.
  void onExitSuccess() override;

 private:
  void AnswerPay(int32_t code, const quick::PayResult& result);
  static void SetLoginState(bool login, const std::string& response);
};

}  // namespace qv
