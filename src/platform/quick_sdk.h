// The channel aggregator's wrapper: one SDK that fronts many channel stores. Its calls go to
// the aggregator's Java class; its answers come as platform result messages to the listener
// object of the fixed name kListenerObjectName, whose QuickSDKListener parses them into the
// records below and calls the matching handler. Calls raise engine::AndroidJavaException as
// the bridge does. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/android/platform_messages.h"
#include "engine/core/component.h"

namespace qv {

class QuickSDKListener;

namespace quick {

// The player as the aggregator reports a login. Answer text: {"uid", "userName", "token"}.
struct UserInfo {
  std::string uid;
  std::string userName;
  std::string token;
};

// A failure's text, as the aggregator gives it (the answer's text unchanged).
struct ErrorMsg {
  std::string errMsg;
};

// A payment's result. Answer text: {"orderId", "cpOrderId", "extraParam"}.
struct PayResult {
  std::string orderId;
  std::string cpOrderId;
  std::string extraParam;
};

// What the aggregator receives about the player's role, in the wrapper's order.
struct GameRoleInfo {
  std::string serverName;
  std::string serverID;
  std::string gameRoleName;
  std::string gameRoleID;
  std::string gameRoleBalance;
  std::string vipLevel;
  std::string gameRoleLevel;
  std::string partyName;
  std::string roleCreateTime;
  std::string gameRoleGender;
  std::string gameRolePower;
  std::string partyId;
  std::string professionId;
  std::string profession;
  std::string partyRoleId;
  std::string partyRoleName;
  std::string friendlist;
};

// One order to pay.
struct OrderInfo {
  std::string goodsID;
  std::string goodsName;
  std::string goodsDesc;
  std::string quantifier;
  std::string cpOrderID;
  std::string callbackUrl;
  std::string extrasParams;
  double price = 0;
  double amount = 0;
  int32_t count = 0;
};

}  // namespace quick

class QuickSDK {
 public:
  static constexpr const char* ANDROID_CLASS_NAME = "com.quorvan.quick.QuickSDK";
  // The scene object the aggregator's Android side sends its answers to.
  static constexpr const char* kListenerObjectName = "QuickSDKListener";

  static void init();
  static void login();
  static void logout();
  // Shows the channel's exit dialog where it has one.
  static void exit();
  // Ends the game once the exit was confirmed.
  static void exitGame();
  static bool isChannelHasExitDialog();
  static void enterGame(const quick::GameRoleInfo& role);
  static void createRole(const quick::GameRoleInfo& role);
  static void updateRole(const quick::GameRoleInfo& role);
  // The records travel as JSON texts (price and amount as JSON numbers).
  static void pay(const quick::OrderInfo& order, const quick::GameRoleInfo& role);

  // Answers go to `listener` (per engine); none until one is registered.
  static void setListener(QuickSDKListener* listener);
  static QuickSDKListener* listener();
};

// The base of the component that gets the aggregator's answers. Its receivers are
// "OnInitSuccess", "OnInitFailed", "OnLoginSuccess", "OnSwitchAccountSuccess", "OnLoginFailed",
// "OnLogoutSuccess", "OnSucceed", "OnFailed", "OnPaySuccess", "OnPayFailed", "OnPayCancel" and
// "OnExitSuccess"; answers that do not parse are dropped with an error line.
class QuickSDKListener : public engine::Behaviour, public engine::PlatformMessageReceiver {
 public:
  bool ReceivePlatformMessage(std::string_view name, const std::string& text) override;

  // The handlers, in the slot order of the wrapper.
  virtual void onInitSuccess() = 0;
  virtual void onInitFailed(const quick::ErrorMsg& error) = 0;
  virtual void onLoginSuccess(const quick::UserInfo& user) = 0;
  virtual void onSwitchAccountSuccess(const quick::UserInfo& user) = 0;
  virtual void onLoginFailed(const quick::ErrorMsg& error) = 0;
  virtual void onLogoutSuccess() = 0;
  virtual void onSucceed(const std::string& info) = 0;
  virtual void onFailed(const std::string& info) = 0;
  virtual void onPaySuccess(const quick::PayResult& result) = 0;
  virtual void onPayFailed(const quick::PayResult& result) = 0;
  virtual void onPayCancel(const quick::PayResult& result) = 0;
  virtual void onExitSuccess() = 0;
};

}  // namespace qv
