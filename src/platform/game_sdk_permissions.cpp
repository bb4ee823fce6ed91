// GameSDK: runtime permissions, local notifications and remote configuration.
#include <charconv>

#include "platform/detail/game_sdk_calls.h"
#include "platform/game_sdk.h"
#include "platform/local_notify.h"

namespace qv {

namespace {

// "code|permission|granted": the code, and whether the third field is "1"; none for texts of
// another shape and for codes that are not plain decimal numbers.
std::optional<std::pair<int32_t, bool>> ParsePermissionResult(std::string_view result) {
  // "12|CAMERA|1" splits at positions 2 and 9 into code 12, a permission that is not returned, and
  // true.
  const size_t first = result.find('|');
  if (first == std::string_view::npos) return std::nullopt;
  const size_t second = result.find('|', first + 1);
  // Exactly two bars are accepted. The third search turns down a text with a fourth field, which
  // would otherwise become part of the granted field.
  if (second == std::string_view::npos || result.find('|', second + 1) != std::string_view::npos) return std::nullopt;
  const std::string_view code = result.substr(0, first);
  int32_t value = 0;
  const auto [end, error] = std::from_chars(code.data(), code.data() + code.size(), value);
  // Both tests are needed: the error covers an empty code and one too large for 32 bits, while the
  // end position catches trailing characters, as in "12x", where from_chars succeeds with 12.
  if (error != std::errc() || end != code.data() + code.size()) return std::nullopt;
  return std::make_pair(value, result.substr(second + 1) == "1");
}

}  // namespace

bool GameSDK::CheckPermission(const std::string& permission) {
  // A failed call keeps this value, so it reads as not granted.
  bool granted = false;
  Attempt("CheckPermission", [&] {
    granted = AndroidCustomer::INSTANCE().CallStatic<bool>(SdkClass::Permission, "checkPermission", permission);
  });
  return granted;
}

// There are three outcomes. A failed call answers false at once, a permission already granted
// answers true at once, and otherwise the callback stays in the map under its code until
// OnPermissionRequest brings the user's answer. A false return therefore covers both a failure and
// a request still open.
bool GameSDK::RequestPermission(const std::string& permission, int32_t requestCode, IntBoolCallBack onRequestDone) {
  // One request waits per code: a new one takes the place of the one still waiting.
  if (onRequestDone) {
    // The callback is copied, not moved, because the immediate answers below still need it.
    _dictPermissionRequestCallBack[requestCode] = onRequestDone;
  } else {
    // A request without a callback also removes the one waiting under the same code, so the coming
    // answer cannot reach the wrong script.
    _dictPermissionRequestCallBack.erase(requestCode);
  }
  bool granted = false;
  if (!Attempt("RequestPermission", [&] {
        granted = AndroidCustomer::INSTANCE().CallStatic<bool>(SdkClass::Permission, "requestPermission", permission,
                                                               requestCode);
      })) {
    // The entry goes before the callback runs. If the callback asks again with the same code, its
    // new entry is not erased afterwards.
    _dictPermissionRequestCallBack.erase(requestCode);
    if (onRequestDone) onRequestDone(requestCode, false);
    return false;
  }
  if (!granted) return false;
  _dictPermissionRequestCallBack.erase(requestCode);
  if (onRequestDone) onRequestDone(requestCode, true);
  return true;
}

void GameSDK::RequestPermissions(const std::vector<std::string>&, PermissionsCallBack) {}

void GameSDK::OnPermissionRequest(const std::string& result) {
  const auto parsed = ParsePermissionResult(result);
  if (!parsed) return;
  const auto waiting = _dictPermissionRequestCallBack.find(parsed->first);
  if (waiting == _dictPermissionRequestCallBack.end()) return;
  const IntBoolCallBack callback = std::move(waiting->second);
  // The callback was moved out first, so it survives the erase, may request the same code again,
  // and is not called twice when an answer is repeated.
  _dictPermissionRequestCallBack.erase(waiting);
  callback(parsed->first, parsed->second);
}

void GameSDK::RegisterLocalNotify(int32_t id, const std::string& title, const std::string& content, int32_t timeDelay,
                                  bool repeat) {
  LocalNotifyManager::INSTANCE().Register(id, title, content, timeDelay, repeat);
}

void GameSDK::UnregisterLocalNotify(int32_t id) { LocalNotifyManager::INSTANCE().Unregister(id); }

void GameSDK::ClearAllLocalNotifies(int32_t eventCount) {
  // The new count is set first, so it is already in place while ClearAll runs.
  set_notifyEventCount(eventCount);
  LocalNotifyManager::INSTANCE().ClearAll();
}

void GameSDK::FetchFirebaseRemoteConfig(const std::string& jsonDefaultConfig, TextCallBack onRemoteConfigCallback) {
  // The callback takes only a text, so a fetch whose call fails does not reach it.
  onFirebaseRemoteConfigCallback = std::move(onRemoteConfigCallback);
  Forward("FetchFirebaseRemoteConfig", SdkClass::Firebase, "fetchRemoteConfig", jsonDefaultConfig);
}

// An empty result may mean that the call failed; the caller sees no difference.
std::string GameSDK::GetFirebaseRemoteConfigString(const std::string& key) {
  std::string value;
  Attempt("GetFirebaseRemoteConfigString", [&] {
    value = AndroidCustomer::INSTANCE().CallStatic<std::string>(SdkClass::Firebase, "getRemoteConfigString", key);
  });
  return value;
}

bool GameSDK::GetFirebaseRemoteConfigBool(const std::string& key) {
  // False is also what a failed call returns, so a switch that should default to on needs its own
  // handling in the caller.
  bool value = false;
  Attempt("GetFirebaseRemoteConfigBool", [&] {
    value = AndroidCustomer::INSTANCE().CallStatic<bool>(SdkClass::Firebase, "getRemoteConfigBool", key);
  });
  return value;
}

}  // namespace qv
