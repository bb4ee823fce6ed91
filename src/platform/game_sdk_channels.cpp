// GameSDK: the direct channel SDKs. Each operation stores its callbacks (before the call, so a
// failed call still replaces them), makes one static call inside the catch-all, and answers
// a failure to its success callback where it has one. Their receivers are rows of the table in
// game_sdk_receivers.cpp.
#include "engine/core/log.h"
#include "platform/detail/game_sdk_calls.h"
#include "platform/game_sdk.h"

namespace qv {

namespace {

// These aliases feed ChannelLog below. Only the UC, Qihu, Tencent, Vivo, XiaoMi and XiaoY
// operations write such a line; the YiJie, HMS, Oppo, 37 and TMML operations go straight to their
// call.
constexpr auto kUC = game_sdk_detail::kUCLog;
constexpr auto kQihu = game_sdk_detail::kQihuLog;
constexpr auto kTencent = game_sdk_detail::kTencentLog;
constexpr auto kVivo = game_sdk_detail::kVivoLog;
constexpr auto kXiaoMi = game_sdk_detail::kXiaoMiLog;
constexpr auto kXiaoY = game_sdk_detail::kXiaoYLog;

// The informational engine log line of a channel member, with its text argument when given.
void ChannelLog(std::string_view prefix, std::string_view member, std::string_view text = {}) {
  // The prefix becomes a std::string first because two string views cannot be joined with +.
  std::string line = std::string(prefix) + std::string(member);
  // Member "UCInit" with text "7" ends the line in "UCInit:7". An empty text drops the colon too,
  // so VivoInit with an empty app id logs the same line as a member without an argument.
  if (!text.empty()) line += ":" + std::string(text);
  engine::Debug::Log(line);
}

// The failure of a pay call of YiJie, which answers by code: 1 is a failed payment.
auto FailedPayment(const GameSDK::IntTextCallBack& callback) {
  // The closure holds its own copy of the callback. A script that starts another YJPay from inside
  // the failure answer replaces onYJPayCallBack, and the copy keeps the running callback alive
  // through that.
  return [callback](const std::string& error) {
    // Without a callback the failure text goes no further than this closure.
    if (callback) callback(1, error);
  };
}

}  // namespace

// --- YiJie ---------------------------------------------------------------------------------------

void GameSDK::YJInit() { Forward("YJInit", SdkClass::YiJie, "initEasySdk"); }

// Both slots are replaced on each login, so an empty argument clears what an earlier login had
// stored. The logout slot is shared with YJLogout, and the last of the two calls decides who hears
// of a logout.
void GameSDK::YJLogin(const std::string& param, BoolTextCallBack onLoginCallBack, TextCallBack onLogoutCallBack) {
  onYJLoginCallBack = std::move(onLoginCallBack);
  onYJLogoutCallBack = std::move(onLogoutCallBack);
  // The member is passed here and not the parameter, because the parameter was moved from two
  // lines above. The same holds for every operation below that hands a callback to Forward.
  Forward("YJLogin", onYJLoginCallBack, SdkClass::YiJie, "login", param);
}

// This takes over the logout slot that YJLogin filled. An empty callback here therefore also
// silences the one given at login.
void GameSDK::YJLogout(const std::string& param, TextCallBack onLogoutCallBack) {
  onYJLogoutCallBack = std::move(onLogoutCallBack);
  Forward("YJLogout", SdkClass::YiJie, "logout", param);
}

void GameSDK::YJExit(TextCallBack onExitCallBack) {
  onYJSDKExitCallBack = std::move(onExitCallBack);
  // The exit callback takes only a text and has no success flag to carry a failure, so it is
  // stored but not handed to Forward. The other text callbacks in this file are treated the same
  // way.
  Forward("YJExit", SdkClass::YiJie, "exit");
}

// All five values are strings passed on in this order, so the compiler would not notice two of
// them being swapped.
void GameSDK::YJSetRoleData(const std::string& roleId, const std::string& roleName, const std::string& roleLevel,
                            const std::string& zoneId, const std::string& zoneName) {
  Forward("YJSetRoleData", SdkClass::YiJie, "setRoleData", roleId, roleName, roleLevel, zoneId, zoneName);
}

void GameSDK::YJPay(int32_t price, const std::string& itemName, int32_t count, const std::string& callBackInfo,
                    const std::string& callBackUrl, IntTextCallBack onPayCallBack) {
  onYJPayCallBack = std::move(onPayCallBack);
  // Attempt is used directly because this callback takes a code and a text, while the callbacks
  // handed to Forward take a bool and a text. A call that fails with error "x" reaches the script
  // as (1, "x").
  Attempt(
      "YJPay",
      [&] {
        AndroidCustomer::INSTANCE().CallStatic(SdkClass::YiJie, "pay", price, itemName, count, callBackInfo,
                                               callBackUrl);
      },
      FailedPayment(onYJPayCallBack));
}

// The script's event ends up in the Java method setData. The JSON is passed on as text, with no
// parsing or checking here.
void GameSDK::YJSendEvent(const std::string& key, const std::string& jsonValue) {
  Forward("YJSendEvent", SdkClass::YiJie, "setData", key, jsonValue);
}

// --- Huawei HMS ----------------------------------------------------------------------------------

void GameSDK::HMSInit() { Forward("HMSInit", SdkClass::HMS, "initService"); }

void GameSDK::HMSLogin(BoolTextCallBack loginCallBack) {
  // A second login replaces the callback of the first, so one login at a time can be told its
  // result.
  onHMSLoginCallBack = std::move(loginCallBack);
  Forward("HMSLogin", onHMSLoginCallBack, SdkClass::HMS, "login");
}

void GameSDK::HMSSetAccount(const std::string& accountName, const std::string& level, const std::string& serverInfo,
                            const std::string& sociaty) {
  // Account name, level, server and sociaty are all strings here; the level is text as in
  // YJSetRoleData, while OppoSetAccount takes its level as a number.
  Forward("HMSSetAccount", SdkClass::HMS, "savePlayerInfo", accountName, level, serverInfo, sociaty);
}

void GameSDK::HMSPay(const std::string& jsonPayInfo, BoolTextCallBack payCallBack) {
  onHMSPayCallBack = std::move(payCallBack);
  // The payment description is one JSON text, so new payment fields need no change to this
  // signature.
  Forward("HMSPay", onHMSPayCallBack, SdkClass::HMS, "pay", jsonPayInfo);
}

void GameSDK::HMSCheckCertification(bool needShow, TextCallBack callBack) {
  // The slot is filled on every check, whatever needShow says. The flag only travels on to the
  // Java side.
  onHMSCheckCertification = std::move(callBack);
  Forward("HMSCheckCertification", SdkClass::HMS, "checkCertification", needShow);
}

// No callback is taken, and the one stored by HMSCheckCertification stays in place.
void GameSDK::HMSShowCertification() { Forward("HMSShowCertification", SdkClass::HMS, "showCertification"); }

// --- Oppo ----------------------------------------------------------------------------------------

void GameSDK::OppoInit(const std::string& appSecret) { Forward("OppoInit", SdkClass::Oppo, "initSDK", appSecret); }

void GameSDK::OppoLogin(BoolTextCallBack loginCallBack) {
  onOppoLogin = std::move(loginCallBack);
  Forward("OppoLogin", onOppoLogin, SdkClass::Oppo, "login");
}

// Unlike the other pay operations this one takes no callback and touches no slot, so a script
// learns nothing about the payment from this call.
void GameSDK::OppoPay(const std::string& orderID, int32_t amount, const std::string& productName,
                      const std::string& productDesc, const std::string& callBackUrl) {
  Forward("OppoPay", SdkClass::Oppo, "pay", orderID, amount, productName, productDesc, callBackUrl);
}

// Numbers and strings are mixed in this list: level, serverID and guankaID are integers, and
// extMap travels last as a whole dictionary. The order must match reportGameInfo's parameters.
void GameSDK::OppoSetAccount(const std::string& userID, const std::string& userName, int32_t level, int32_t serverID,
                             const std::string& serverName, int32_t guankaID, const TextDictionary& extMap) {
  Forward("OppoSetAccount", SdkClass::Oppo, "reportGameInfo", userID, userName, level, serverID, serverName, guankaID,
          extMap);
}

void GameSDK::OppoExit(Action exitCallBack) {
  // This callback is an Action, without a text or a flag, so it could not tell a failed call from
  // an exit and is kept out of Forward.
  onOppoExit = std::move(exitCallBack);
  Forward("OppoExit", SdkClass::Oppo, "exit");
}

void GameSDK::OppoCheckVerified(TextCallBack callBack) {
  onOppoVerified = std::move(callBack);
  Forward("OppoCheckVerified", SdkClass::Oppo, "checkVerifiedInfo");
}

// --- UC ------------------------------------------------------------------------------------------

void GameSDK::UCInit(int32_t gameId, bool payHistory, bool userChange, bool debugMode) {
  // The game id alone is logged; the three flags do not appear in the line.
  ChannelLog(kUC, "UCInit", std::to_string(gameId));
  Forward("UCInit", SdkClass::UC, "initSDK", gameId, payHistory, userChange, debugMode);
}

void GameSDK::UCLogin(BoolTextCallBack loginCallBack) {
  onUCLogin = std::move(loginCallBack);
  Forward("UCLogin", onUCLogin, SdkClass::UC, "login");
}

void GameSDK::UCLogout() {
  // The login state is cleared before the call, so it stays cleared even if the call fails.
  // TencentLogout does it the other way round and clears the state only after a call that went
  // through.
  SetSDKLoginState(false, std::string());
  Forward("UCLogout", SdkClass::UC, "logout");
}

void GameSDK::UCExit(BoolTextCallBack exitCallBack) {
  onUCExitCallBack = std::move(exitCallBack);
  // Asking for the exit already counts as logged out: the state is cleared before the call and is
  // not restored when the call fails.
  SetSDKLoginState(false, std::string());
  Forward("UCExit", onUCExitCallBack, SdkClass::UC, "exit");
}

// The order here is id, name, level, while VivoSubmitRole takes id, level, name. All are strings,
// so a caller copied from one channel to the other would still compile.
void GameSDK::UCSetAccount(const std::string& userId, const std::string& name, const std::string& level,
                           const std::string& createTime, const std::string& serverId) {
  Forward("UCSetAccount", SdkClass::UC, "submitRole", userId, name, level, createTime, serverId);
}

// This overload leaves onUCPayCallBack alone, so a callback stored by an earlier two-argument
// payment remains the one in the slot. A failure of this call is not answered to it.
void GameSDK::UCPay(const std::string& jsonPayInfo) { Forward("UCPay", SdkClass::UC, "pay", jsonPayInfo); }

// Passing an empty callback here differs from the overload above: it clears the slot.
void GameSDK::UCPay(const std::string& jsonPayInfo, BoolTextCallBack payCallBack) {
  onUCPayCallBack = std::move(payCallBack);
  Forward("UCPay", onUCPayCallBack, SdkClass::UC, "pay", jsonPayInfo);
}

// --- Qihu 360 ------------------------------------------------------------------------------------

void GameSDK::QihuInit() {
  ChannelLog(kQihu, "QihuInit");
  Forward("QihuInit", SdkClass::Qihu360, "initSDK");
}

void GameSDK::QihuLogin(BoolTextCallBack loginCallBack) {
  ChannelLog(kQihu, "QihuLogin");
  onQihuLogin = std::move(loginCallBack);
  Forward("QihuLogin", onQihuLogin, SdkClass::Qihu360, "login");
}

void GameSDK::QihuSwitchAccount(BoolTextCallBack loginCallBack) {
  ChannelLog(kQihu, "QihuSwitchAccount");
  // Switching accounts uses the same slot as QihuLogin, so a switch made while a login is still
  // open replaces that login's callback.
  onQihuLogin = std::move(loginCallBack);
  Forward("QihuSwitchAccount", onQihuLogin, SdkClass::Qihu360, "switchAccount");
}

void GameSDK::QihuPay(const std::string& payInfo, int32_t payType, BoolTextCallBack payCallBack) {
  ChannelLog(kQihu, "QihuPay");
  onQihuPayCallBack = std::move(payCallBack);
  // The call passes the payment text first and the numeric type second. Neither is in the log
  // line, which holds the member name alone.
  Forward("QihuPay", onQihuPayCallBack, SdkClass::Qihu360, "pay", payInfo, payType);
}

void GameSDK::QihuSubmitRole(const std::string& json) {
  ChannelLog(kQihu, "QihuSubmitRole");
  Forward("QihuSubmitRole", SdkClass::Qihu360, "submitRole", json);
}

void GameSDK::QihuExit(BoolTextCallBack callBack) {
  ChannelLog(kQihu, "QihuExit");
  onQihuExitCallBack = std::move(callBack);
  Forward("QihuExit", onQihuExitCallBack, SdkClass::Qihu360, "exit");
}

// The stored Qihu callbacks are not cleared here; they stay until the next login, payment or exit
// replaces them.
void GameSDK::QihuDestroy() {
  ChannelLog(kQihu, "QihuDestroy");
  Forward("QihuDestroy", SdkClass::Qihu360, "destroy");
}

// --- Tencent -------------------------------------------------------------------------------------

void GameSDK::TencentInit() {
  ChannelLog(kTencent, "TencentInit");
  Forward("TencentInit", SdkClass::Tencent, "init");
}

void GameSDK::TencentLogin(int32_t platform, BoolTextCallBack loginCallBack) {
  // The platform number is logged because it is the one thing that tells two kinds of login apart
  // in this call.
  ChannelLog(kTencent, "TencentLogin", std::to_string(platform));
  onTencentLogin = std::move(loginCallBack);
  Forward("TencentLogin", onTencentLogin, SdkClass::Tencent, "login", platform);
}

void GameSDK::TencentLogout() {
  ChannelLog(kTencent, "TencentLogout");
  // Forward reports whether the call went through. After a failed logout the login state is kept,
  // so the script still sees the account as logged in.
  if (Forward("TencentLogout", SdkClass::Tencent, "logout")) SetSDKLoginState(false, std::string());
}

// A failed call leaves the record empty, so the caller cannot tell a failure from a record that
// really is empty.
std::string GameSDK::TencentGetLoginRecord() {
  ChannelLog(kTencent, "TencentGetLoginRecord");
  std::string record;
  // The lambda writes into the local by reference, which works because Attempt has run it by the
  // time the record is returned.
  Attempt("TencentGetLoginRecord",
          [&] { record = AndroidCustomer::INSTANCE().CallStatic<std::string>(SdkClass::Tencent, "getLoginRecord"); });
  return record;
}

void GameSDK::TencentPay(const std::string& zoneId, const std::string& saveValue, bool isCanChange,
                         BoolTextCallBack callBack) {
  // Zone "1", value "60" and a changeable amount give the text "1,60,True". The two commas keep
  // the text from ever being empty, so the colon is present in each of these lines.
  ChannelLog(kTencent, "TencentPay", zoneId + "," + saveValue + "," + (isCanChange ? "True" : "False"));
  onTencentPayCallBack = std::move(callBack);
  Forward("TencentPay", onTencentPayCallBack, SdkClass::Tencent, "pay", zoneId, saveValue, isCanChange);
}

// --- Vivo ----------------------------------------------------------------------------------------

void GameSDK::VivoInit(const std::string& appId, bool debug) {
  ChannelLog(kVivo, "VivoInit", appId);
  Forward("VivoInit", SdkClass::Vivo, "init", appId, debug);
}

// A login replaces both slots, and no other Vivo operation here sets the logout callback. A script
// that wants to hear of logouts has to pass it at each login.
void GameSDK::VivoLogin(BoolTextCallBack loginCallBack, TextCallBack onLogoutCallBack) {
  ChannelLog(kVivo, "VivoLogin");
  onVivoLogin = std::move(loginCallBack);
  onVivoLogout = std::move(onLogoutCallBack);
  // A failed call is answered through the login callback alone; the logout callback hears nothing
  // of it.
  Forward("VivoLogin", onVivoLogin, SdkClass::Vivo, "login");
}

void GameSDK::VivoExit(TextCallBack callBack) {
  ChannelLog(kVivo, "VivoExit");
  onVivoExit = std::move(callBack);
  Forward("VivoExit", SdkClass::Vivo, "exit");
}

// The level comes before the name here, unlike in UCSetAccount.
void GameSDK::VivoSubmitRole(const std::string& id, const std::string& level, const std::string& name,
                             const std::string& serverId) {
  ChannelLog(kVivo, "VivoSubmitRole");
  Forward("VivoSubmitRole", SdkClass::Vivo, "submitRole", id, level, name, serverId);
}

void GameSDK::VivoPay(const std::string& json, BoolTextCallBack callBack) {
  ChannelLog(kVivo, "VivoPay", json);
  onVivoPayCallBack = std::move(callBack);
  Forward("VivoPay", onVivoPayCallBack, SdkClass::Vivo, "pay", json);
}

// --- XiaoMi --------------------------------------------------------------------------------------

void GameSDK::XiaoMiLogin(BoolTextCallBack loginCallBack, TextCallBack onLogoutCallBack) {
  ChannelLog(kXiaoMi, "XiaoMiLogin");
  onXiaoMiLogin = std::move(loginCallBack);
  // The logout slot is filled together with the login slot, as for Vivo, so leaving out the second
  // callback clears the earlier one.
  onXiaoMiLogout = std::move(onLogoutCallBack);
  Forward("XiaoMiLogin", onXiaoMiLogin, SdkClass::XiaoMi, "login");
}

void GameSDK::XiaoMiExit(TextCallBack callBack) {
  ChannelLog(kXiaoMi, "XiaoMiExit");
  onXiaoMiExit = std::move(callBack);
  // The exit callback is a text callback and is not handed to Forward, so a failed exit call does
  // not reach it.
  Forward("XiaoMiExit", SdkClass::XiaoMi, "exit");
}

void GameSDK::XiaoMiPay(const std::string& json, BoolTextCallBack callBack) {
  ChannelLog(kXiaoMi, "XiaoMiPay", json);
  onXiaoMiPayCallBack = std::move(callBack);
  Forward("XiaoMiPay", onXiaoMiPayCallBack, SdkClass::XiaoMi, "pay", json);
}

// --- 37 ------------------------------------------------------------------------------------------

void GameSDK::Sy37Init(const std::string& appKey, TextCallBack backToLoginCallback) {
  // The back-to-login callback is taken at initialisation and no other 37 operation here replaces
  // it, so it must stay usable across later logins and account changes.
  onSy37BackToLoginCallback = std::move(backToLoginCallback);
  Forward("Sy37Init", SdkClass::Sy37, "init", appKey);
}

void GameSDK::Sy37Login(BoolTextCallBack loginCallback) {
  onSy37LoginCallback = std::move(loginCallback);
  Forward("Sy37Login", onSy37LoginCallback, SdkClass::Sy37, "login");
}

// No callback is taken, unlike QihuSwitchAccount. onSy37LoginCallback keeps whatever the last
// Sy37Login stored.
void GameSDK::Sy37ChangeAccount() { Forward("Sy37ChangeAccount", SdkClass::Sy37, "changeAccount"); }

void GameSDK::Sy37Pay(const std::string& jsonPay, BoolTextCallBack payCallback) {
  onSy37PayCallBack = std::move(payCallback);
  Forward("Sy37Pay", onSy37PayCallBack, SdkClass::Sy37, "pay", jsonPay);
}

void GameSDK::Sy37SubmitRoleInfo(const std::string& jsonRole) {
  // The role travels as a single JSON text, where XiaoYSubmitRole sends its values as separate
  // arguments.
  Forward("Sy37SubmitRoleInfo", SdkClass::Sy37, "submitRoleInfo", jsonRole);
}

void GameSDK::Sy37Exit(BoolTextCallBack exitCallback) {
  onSy37ExitCallBack = std::move(exitCallback);
  // The callback has a success flag, so a call that fails is answered to it, unlike the text-only
  // exits of YiJie, Vivo, XiaoMi and XiaoY.
  Forward("Sy37Exit", onSy37ExitCallBack, SdkClass::Sy37, "exit");
}

void GameSDK::Sy37ShowPersonal() { Forward("Sy37ShowPersonal", SdkClass::Sy37, "showPersonal"); }

// --- TMML ----------------------------------------------------------------------------------------

void GameSDK::TMMLLogin(BoolTextCallBack loginCallback) {
  onTMMLLoginCallBack = std::move(loginCallback);
  Forward("TMMLLogin", onTMMLLoginCallBack, SdkClass::TMML, "login");
}

void GameSDK::TMMLPay(int32_t price, const std::string& itemName, const std::string& callbackInfo,
                      TextCallBack payCallback) {
  // This payment callback takes only a text, so it is stored but not handed to Forward, and a
  // failed call leaves it uncalled.
  onTMMLPayCallBack = std::move(payCallback);
  Forward("TMMLPay", SdkClass::TMML, "pay", price, itemName, callbackInfo);
}

// --- XiaoY ---------------------------------------------------------------------------------------

void GameSDK::XiaoYInit() { ChannelLog(kXiaoY, "XiaoYInit"); }

// The logout slot filled here is shared with XiaoYLogout; whichever ran last decides which
// callback it holds.
void GameSDK::XiaoYLogin(BoolTextCallBack loginCallBack, TextCallBack logoutCallBack) {
  ChannelLog(kXiaoY, "XiaoYLogin");
  onXiaoYLogin = std::move(loginCallBack);
  onXiaoYLogout = std::move(logoutCallBack);
  Forward("XiaoYLogin", onXiaoYLogin, SdkClass::XiaoY, "login");
}

void GameSDK::XiaoYLogout(TextCallBack logoutCallBack) {
  ChannelLog(kXiaoY, "XiaoYLogout");
  // Logging out with an empty callback clears the one given at login, before the call is made.
  onXiaoYLogout = std::move(logoutCallBack);
  Forward("XiaoYLogout", SdkClass::XiaoY, "logout");
}

void GameSDK::XiaoYExit(TextCallBack callBack) {
  ChannelLog(kXiaoY, "XiaoYExit");
  onXiaoYExit = std::move(callBack);
  Forward("XiaoYExit", SdkClass::XiaoY, "exit");
}

// Three strings in the order id, name, server; there is no level here, unlike in the Vivo and UC
// counterparts.
void GameSDK::XiaoYSubmitRole(const std::string& id, const std::string& name, const std::string& serverId) {
  ChannelLog(kXiaoY, "XiaoYSubmitRole");
  Forward("XiaoYSubmitRole", SdkClass::XiaoY, "submitRole", id, name, serverId);
}

void GameSDK::XiaoYPay(const std::string& json, BoolTextCallBack callBack) {
  ChannelLog(kXiaoY, "XiaoYPay", json);
  // The callback is in its slot before the call starts, so a result that arrives during the call
  // already finds the new one.
  onXiaoYPayCallBack = std::move(callBack);
  Forward("XiaoYPay", onXiaoYPayCallBack, SdkClass::XiaoY, "pay", json);
}

}  // namespace qv
