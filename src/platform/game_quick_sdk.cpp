/*
 * Takes the aggregator's answers, hands them to the script callbacks and then records the login
 * state in GameSDK. Start registers the listener, so it has to run before answers can arrive.
 * Payments leave the login state alone.
 */
#include "platform/game_quick_sdk.h"

#include <nlohmann/json.hpp>

#include "platform/game_sdk.h"

namespace qv {

void GameQuickSdk::Start() { QuickSDK::setListener(this); }

void GameQuickSdk::onLoginSuccess(const quick::UserInfo& user) {
  const std::string text =
      nlohmann::ordered_json{{"uid", user.uid}, {"userName", user.userName}, {"token", user.token}}.dump();
  // The copy keeps the function alive if the script sets onLogin anew while it runs. During the
  // callback GameSDK still holds the previous login state.
  if (const auto callback = onLogin) callback(true, text);
  SetLoginState(true, text);
}

void GameQuickSdk::onSwitchAccountSuccess(const quick::UserInfo&) {
  if (const auto callback = onLogout) callback("Switch");
  SetLoginState(false, std::string());
}

void GameQuickSdk::onLoginFailed(const quick::ErrorMsg& error) {
  if (const auto callback = onLogin) callback(false, error.errMsg);
  SetLoginState(false, error.errMsg);
}

void GameQuickSdk::onLogoutSuccess() {
  if (const auto callback = onLogout) callback("Logout");
  SetLoginState(false, std::string());
}

void GameQuickSdk::onExitSuccess() {
  if (const auto callback = onExit) callback(std::string());
  SetLoginState(false, std::string());
  // Comes last, so that the script's callback and the login state are done before the game is
  // asked to end.
  QuickSDK::exitGame();
}

void GameQuickSdk::AnswerPay(int32_t code, const quick::PayResult& result) {
  const auto callback = onPay;
  if (!callback) return;
  callback(code,
           nlohmann::ordered_json{
               {"orderId", result.orderId}, {"cpOrderId", result.cpOrderId}, {"extraParam", result.extraParam}}
               .dump());
}

void GameQuickSdk::SetLoginState(bool login, const std::string& response) {
  GameSDK::INSTANCE()->SetSDKLoginState(login, response);
}

}  // namespace qv
