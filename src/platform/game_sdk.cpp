/*
 * Implements GameSDK's start-up, device calls, chat-group link and SDK login state. Device calls
 * reach AndroidCustomer through Attempt; an exception ends in ReportFailure, and the methods with
 * a result then return the fallback they set beforehand. Awake makes the listener whose login,
 * logout and exit answers come back through SetSDKLoginState.
 */
#include "platform/game_sdk.h"

#include <algorithm>

#include "boot/settings/game_build_setting.h"
#include "engine/core/engine.h"
#include "platform/detail/game_sdk_calls.h"
#include "platform/detail/tagged_instance.h"
#include "platform/game_quick_sdk.h"
#include "services/logging/qv_debug.h"

namespace qv {

namespace game_sdk_detail {

// Attempt calls this before the operation's own failure handler, so the log line, such as
// "GameSDK.GetDeviceID failed: ...", is written before a script hears of the failure.
void ReportFailure(std::string_view operation, const std::string& error) {
  QVDebug::LogError("GameSDK." + std::string(operation) + " failed: " + error);
  GameSDK::Firebase_LogSDKException(operation);
}

}  // namespace game_sdk_detail

namespace {

// The static field of the notification count, kept per engine.
struct NotifyEventCount {
  explicit NotifyEventCount(engine::Engine&) {}
  int32_t value = 0;
};

// Explicit ASCII ranges keep the test independent of the locale: "ab_9" passes, "a-b" and the
// empty key do not.
bool IsGroupKey(std::string_view key) {
  return !key.empty() && std::all_of(key.begin(), key.end(), [](unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
  });
}

}  // namespace

GameSDK* GameSDK::INSTANCE() { return platform_detail::TaggedInstance<GameSDK>(kObjectName, true); }

int32_t GameSDK::notifyEventCount() { return engine::Engine::Current().Module<NotifyEventCount>().value; }

void GameSDK::set_notifyEventCount(int32_t count) {
  engine::Engine::Current().Module<NotifyEventCount>().value = count;
}

void GameSDK::Awake() { quickSdk(); }

GameQuickSdk* GameSDK::quickSdk() {
  // Awake's call normally makes the listener; later calls return the same one and build a new
  // object only when the reference yields none.
  if (GameQuickSdk* live = _quickSdk.get()) return live;
  engine::GameObject* listener = engine::Engine::Current().CreateGameObject(GameQuickSdk::kObjectName);
  engine::DontDestroyOnLoad(listener);
  _quickSdk = listener->AddComponent<GameQuickSdk>();
  return _quickSdk.get();
}

// --- device -----------------------------------------------------------------------------------

std::string GameSDK::GetDeviceID() {
  // Assigned only once the bridge call has returned, so a failure leaves the empty text.
  std::string id;
  Attempt("GetDeviceID", [&] { id = AndroidCustomer::INSTANCE().GetDeviceID(); });
  return id;
}

std::string GameSDK::GetCountryCode() {
  std::string code = "CN";
  Attempt("GetCountryCode", [&] { code = AndroidCustomer::INSTANCE().GetCountryCode(); });
  return code;
}

std::string GameSDK::GetNetOperatorName() {
  std::string name;
  Attempt("GetNetOperatorName", [&] { name = AndroidCustomer::INSTANCE().GetNetOperatorName(); });
  return name;
}

void GameSDK::ShowMessageOK(const std::string& title, const std::string& message, const std::string& okText) {
  Attempt("ShowMessageOK", [&] { AndroidCustomer::INSTANCE().ShowMessageOK(title, message, okText); });
}

void GameSDK::AndroidStartActivity(const std::string& uri, bool newTask) {
  Attempt("AndroidStartActivity", [&] { AndroidCustomer::INSTANCE().StartActivity(uri, newTask); });
}

std::string GameSDK::QQGroupLink(const std::string& key) {
  // Only a key of the group-key alphabet goes into the link: it is inserted unencoded, and any
  // other character could add parameters to it.
  const bool valid = IsGroupKey(key);
  // An empty key is a plain request for the default group, so only a non-empty bad key is logged.
  if (!valid && !key.empty()) QVDebug::LogWarning("OpenAndroidQQGroup: not a group key, opening the default group");
  const std::string& groupKey = valid ? key : GameBuildSetting::chatGroupKey();
  // The web address is itself a parameter of the deep link, hence its percent-encoding: key "ab_9"
  // ends the link with "k%3Dab_9", which decodes to "k=ab_9".
  return "mqqopensdkapi://bizAgent/qm/qr?url=http%3A%2F%2F" + GameBuildSetting::chatGroupHost() +
         "%2Fcgi-bin%2Fqm%2Fqr%3Ffrom%3Dapp%26p%3Dandroid%26k%3D" + groupKey;
}

void GameSDK::OpenAndroidQQGroup(const std::string& key) { AndroidStartActivity(QQGroupLink(key), false); }

// The text is stored for failures too: after a failed Quick login it holds the error message, so
// check the flag before reading it as user info.
void GameSDK::SetSDKLoginState(bool login, const std::string& result) {
  _sdkLoginResponse = result;
  _isSDKLogin = login;
}

}  // namespace qv
