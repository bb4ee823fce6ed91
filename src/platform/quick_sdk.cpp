/*
 * Carries calls to the QuickSDK Java class and its answers back to a listener. Outgoing calls are
 * static Java calls, with role and order records sent as JSON texts. An incoming message is looked
 * up by name in kReceivers, whose entry parses the text and calls the matching listener method.
 * The listener is kept per engine, and only the one set through setListener gets its messages
 * handled.
 */
#include "platform/quick_sdk.h"

#include <algorithm>
#include <array>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/android/android_java_class.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace qv {

namespace {

using nlohmann::ordered_json;

// The registered listener, per engine.
struct ListenerSlot {
  explicit ListenerSlot(engine::Engine&) {}
  engine::Ref<QuickSDKListener> listener;
};

// Makes a new class wrapper for each call, so no Java reference is held between calls.
engine::AndroidJavaClass Aggregator() { return engine::AndroidJavaClass(QuickSDK::ANDROID_CLASS_NAME); }

// The nested pairs form a JSON object because each one starts with a string. The key spellings are
// what the Java side receives, so renaming a field of the record must not change them.
std::string RoleJson(const quick::GameRoleInfo& r) {
  return ordered_json{{"serverName", r.serverName},
                      {"serverID", r.serverID},
                      {"gameRoleName", r.gameRoleName},
                      {"gameRoleID", r.gameRoleID},
                      {"gameRoleBalance", r.gameRoleBalance},
                      {"vipLevel", r.vipLevel},
                      {"gameRoleLevel", r.gameRoleLevel},
                      {"partyName", r.partyName},
                      {"roleCreateTime", r.roleCreateTime},
                      {"gameRoleGender", r.gameRoleGender},
                      {"gameRolePower", r.gameRolePower},
                      {"partyId", r.partyId},
                      {"professionId", r.professionId},
                      {"profession", r.profession},
                      {"partyRoleId", r.partyRoleId},
                      {"partyRoleName", r.partyRoleName},
                      {"friendlist", r.friendlist}}
      .dump();
}

std::string OrderJson(const quick::OrderInfo& o) {
  return ordered_json{{"goodsID", o.goodsID},
                      {"goodsName", o.goodsName},
                      {"goodsDesc", o.goodsDesc},
                      {"quantifier", o.quantifier},
                      {"cpOrderID", o.cpOrderID},
                      {"callbackUrl", o.callbackUrl},
                      {"extrasParams", o.extrasParams},
                      {"price", o.price},
                      {"amount", o.amount},
                      {"count", o.count}}
      .dump();
}

// The object of an answer text, or none when the text is no JSON object.
std::optional<nlohmann::json> ParseObject(const std::string& text) {
  // The last argument turns parse exceptions off: malformed text gives a discarded value, which is
  // no object. Valid JSON of another kind, such as [1], is refused by the same test.
  nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
  if (!parsed.is_object()) return std::nullopt;
  return parsed;
}

// A missing member and one that is not a string both give the empty text: for {"uid":7} the uid is
// empty, not "7".
std::string Member(const nlohmann::json& object, const char* key) {
  const auto found = object.find(key);
  return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// Only the outer object is required. The text {} still gives a user, with all three fields empty,
// so the listener has to check the fields it needs.
std::optional<quick::UserInfo> ParseUser(const std::string& text) {
  const auto object = ParseObject(text);
  if (!object) return std::nullopt;
  return quick::UserInfo{Member(*object, "uid"), Member(*object, "userName"), Member(*object, "token")};
}

// Keys are case-sensitive: the answer is read under cpOrderId, while OrderJson writes cpOrderID.
std::optional<quick::PayResult> ParsePay(const std::string& text) {
  const auto object = ParseObject(text);
  if (!object) return std::nullopt;
  return quick::PayResult{Member(*object, "orderId"), Member(*object, "cpOrderId"), Member(*object, "extraParam")};
}

// One receiver: false when its answer did not parse.
using Receive = bool (*)(QuickSDKListener& listener, const std::string& text);

// Parser and handler are template arguments, so each combination becomes an ordinary function that
// fits the Receive pointer in the table. When the parser gives nothing, the handler is not called
// and false tells the caller to log it.
template <class Record, std::optional<Record> (*Parse)(const std::string&),
          void (QuickSDKListener::*Handler)(const Record&)>
bool Parsed(QuickSDKListener& listener, const std::string& text) {
  std::optional<Record> record = Parse(text);
  if (!record) return false;
  (listener.*Handler)(*record);
  return true;
}

// Wraps the raw text unread, so an error answer in any format, even an empty one, reaches the
// listener.
std::optional<quick::ErrorMsg> AsError(const std::string& text) { return quick::ErrorMsg{text}; }
std::optional<std::string> AsText(const std::string& text) { return text; }

// For messages without a payload: the text is ignored, so this cannot report a parse failure.
template <void (QuickSDKListener::*Handler)()>
bool Plain(QuickSDKListener& listener, const std::string&) {
  (listener.*Handler)();
  return true;
}

struct Receiver {
  std::string_view name;
  Receive receive;
};

using L = QuickSDKListener;
// Each name is tied to its parser and listener method at compile time. A new message needs a row
// here; without one ReceivePlatformMessage returns false for it.
constexpr auto kReceivers = std::to_array<Receiver>({
    {"OnInitSuccess", &Plain<&L::onInitSuccess>},
    {"OnInitFailed", &Parsed<quick::ErrorMsg, &AsError, &L::onInitFailed>},
    {"OnLoginSuccess", &Parsed<quick::UserInfo, &ParseUser, &L::onLoginSuccess>},
    {"OnSwitchAccountSuccess", &Parsed<quick::UserInfo, &ParseUser, &L::onSwitchAccountSuccess>},
    {"OnLoginFailed", &Parsed<quick::ErrorMsg, &AsError, &L::onLoginFailed>},
    {"OnLogoutSuccess", &Plain<&L::onLogoutSuccess>},
    {"OnSucceed", &Parsed<std::string, &AsText, &L::onSucceed>},
    {"OnFailed", &Parsed<std::string, &AsText, &L::onFailed>},
    {"OnPaySuccess", &Parsed<quick::PayResult, &ParsePay, &L::onPaySuccess>},
    {"OnPayFailed", &Parsed<quick::PayResult, &ParsePay, &L::onPayFailed>},
    {"OnPayCancel", &Parsed<quick::PayResult, &ParsePay, &L::onPayCancel>},
    {"OnExitSuccess", &Plain<&L::onExitSuccess>},
});

}  // namespace

void QuickSDK::init() { Aggregator().CallStatic("init"); }
void QuickSDK::login() { Aggregator().CallStatic("login"); }
void QuickSDK::logout() { Aggregator().CallStatic("logout"); }
void QuickSDK::exit() { Aggregator().CallStatic("exit"); }
void QuickSDK::exitGame() { Aggregator().CallStatic("exitGame"); }
bool QuickSDK::isChannelHasExitDialog() { return Aggregator().CallStatic<bool>("isChannelHasExitDialog"); }
void QuickSDK::enterGame(const quick::GameRoleInfo& role) { Aggregator().CallStatic("enterGame", RoleJson(role)); }
void QuickSDK::createRole(const quick::GameRoleInfo& role) { Aggregator().CallStatic("createRole", RoleJson(role)); }
void QuickSDK::updateRole(const quick::GameRoleInfo& role) { Aggregator().CallStatic("updateRole", RoleJson(role)); }

// The order comes first and the role second; both are JSON texts, so the bridge could not tell
// them apart if they were swapped.
void QuickSDK::pay(const quick::OrderInfo& order, const quick::GameRoleInfo& role) {
  Aggregator().CallStatic("pay", OrderJson(order), RoleJson(role));
}

void QuickSDK::setListener(QuickSDKListener* listener) {
  engine::Engine::Current().Module<ListenerSlot>().listener = listener;
}

QuickSDKListener* QuickSDK::listener() { return engine::Engine::Current().Module<ListenerSlot>().listener.get(); }

// The result tells whether the name is known, not whether the message was handled: a dropped
// message still returns true.
bool QuickSDKListener::ReceivePlatformMessage(std::string_view name, const std::string& text) {
  const auto found =
      std::find_if(kReceivers.begin(), kReceivers.end(), [&](const Receiver& r) { return r.name == name; });
  if (found == kReceivers.end()) return false;
  // A listener that has been replaced may still be sent messages; comparing it with the registered
  // one keeps its handlers from running.
  if (QuickSDK::listener() != this) {
    engine::Debug::LogWarning("QuickSDK " + std::string(name) + " dropped: the listener is not registered");
  } else if (!found->receive(*this, text)) {
    // Reached only for the user and pay messages, since the other receivers accept any text.
    engine::Debug::LogError("QuickSDK " + std::string(name) + " dropped: the answer is no JSON object");
  }
  return true;
}

}  // namespace qv
