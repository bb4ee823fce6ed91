// The receivers of GameSDK: one table row each. The channel families differ only in their
// rows: which slot the answer goes to, what it is invoked with, the SDK login state written
// afterwards (also when the slot is empty) and the engine log line written first.
#include <algorithm>
#include <iterator>
#include <type_traits>
#include <variant>

#include "engine/core/log.h"
#include "platform/detail/game_sdk_calls.h"
#include "platform/game_sdk.h"

namespace qv {

namespace {

// What the stored callback is invoked with.
enum class Answer : uint8_t {
  True,      // (true, text)
  False,     // (false, text)
  NonEmpty,  // (text is not empty, text)
  Code,      // (code, text)
  Text,      // (text)
  Nothing,   // ()
};

// The SDK login state written after the invocation.
enum class Login : uint8_t { Keep, TrueText, FalseText, FalseEmpty, NonEmptyText, BackToLogin };

// The engine log line written first: the channel's prefix and the receiver's name, then the
// text or the outcome. Login answers log their outcome only: their texts carry tokens.
enum class Log : uint8_t { None, Name, NameText, NameOutcome };

}  // namespace

// One row of the table. The rows are brace-initialized by position, so the field order is part of
// the format: a row that needs a log prefix must also spell out the login, code and guarded values
// before it. The slot alternatives must stay distinct types, because Run tells them apart by type
// alone.
struct GameSDK::ReceiverSpec {
  using Queue = PendingPurchases GameSDK::*;
  using Handler = void (GameSDK::*)(const std::string&);
  using Slot = std::variant<BoolTextCallBack GameSDK::*, TextCallBack GameSDK::*, IntTextCallBack GameSDK::*,
                            Action GameSDK::*, Queue, Handler>;

  // Matched exactly by ReceivePlatformMessage, and also used in the log line and as the label
  // handed to Attempt and AnswerPurchase.
  std::string_view name;
  // A pointer to member, so the table holds no object and serves whichever GameSDK runs it. The
  // type of the member named in the row selects the alternative, and with it the call that Run
  // makes.
  Slot slot;
  // Run reads this only to work out the outcome; the arguments themselves follow from the slot's
  // type. A bool-and-text slot therefore needs True, False or NonEmpty here, since another value
  // would hand it false.
  Answer answer = Answer::Text;
  Login login = Login::Keep;
  // Read only for slots that take a number and a text: the OnYiJiePayOrderNo row has 2, so its
  // callback gets (2, text).
  int32_t code = 0;
  bool guarded = false;  // failures of the invocation are caught and reported
  // A view, so the characters must live as long as the static table.
  std::string_view logPrefix = {};
  Log log = Log::None;
};

namespace {

using R = GameSDK;
constexpr auto kQihu = game_sdk_detail::kQihuLog;
constexpr auto kTencent = game_sdk_detail::kTencentLog;
constexpr auto kVivo = game_sdk_detail::kVivoLog;
constexpr auto kXiaoMi = game_sdk_detail::kXiaoMiLog;
constexpr auto kXiaoY = game_sdk_detail::kXiaoYLog;

}  // namespace

// The table is static, so the span and the names in it stay valid after the call.
std::span<const GameSDK::ReceiverSpec> GameSDK::Receivers() {
  using A = Answer;
  using L = Login;
  using G = Log;
  // A row's position is the index that Receive and ReceiverName take, so inserting or moving a row
  // renumbers those after it. Names have to be unique, because the search by name stops at the
  // first match. Fields left out at the end of a row take the defaults of ReceiverSpec.
  static const ReceiverSpec table[] = {
      // Store billing and games services: guarded.
      {"OnProductsRequestSuccess", &R::onProductsRequestCallBack, A::True, L::Keep, 0, true},
      {"OnProductRequestFailed", &R::onProductsRequestCallBack, A::False, L::Keep, 0, true},
      {"OnUnConsumePurchase", &R::onUnConsumePurchaseCallBack, A::Text, L::Keep, 0, true},
      {"OnProductPurchaseSuccess", &R::onProductPurchaseCallBack, A::True, L::Keep, 0, true},
      {"OnProductPurchaseFailed", &R::onProductPurchaseCallBack, A::False, L::Keep, 0, true},
      {"OnProductConsumeSuccess", &R::onProductConsumeCallBack, A::True, L::Keep, 0, true},
      {"OnProductConsumeFailed", &R::onProductConsumeCallBack, A::False, L::Keep, 0, true},
      {"OnGooglePlayProfileChanged", &R::onGooglePlayProfileChanged, A::Text, L::Keep, 0, true},
      // Alipay, WeChat Pay and share.
      {"OnAlipayPurchaseSuccess", &R::onAlipayCallBack, A::True},
      {"OnAlipayPurchaseFailed", &R::onAlipayCallBack, A::False},
      {"OnWXPayPurchaseSuccess", &R::onWXPayCallBack, A::True},
      {"OnWXPayPurchaseFailed", &R::onWXPayCallBack, A::False},
      {"OnWxShareSuccess", &R::onWxShareCallBack, A::True},
      {"OnWxShareFailed", &R::onWxShareCallBack, A::False},
      // YiJie.
      {"OnYiJieLoginSuccess", &R::onYJLoginCallBack, A::True, L::TrueText},
      {"OnYiJieLoginFailed", &R::onYJLoginCallBack, A::False, L::FalseText},
      {"OnYiJieLogout", &R::onYJLogoutCallBack, A::Text, L::FalseText},
      {"OnYiJieSDKExit", &R::onYJSDKExitCallBack, A::Text, L::FalseText},
      {"OnYiJiePaySuccess", &R::onYJPayCallBack, A::Code, L::Keep, 0},
      {"OnYiJiePayFailed", &R::onYJPayCallBack, A::Code, L::Keep, 1},
      {"OnYiJiePayOrderNo", &R::onYJPayCallBack, A::Code, L::Keep, 2},
      // Huawei HMS.
      {"OnHMSLoginSuccess", &R::onHMSLoginCallBack, A::True, L::TrueText},
      {"OnHMSLoginFailed", &R::onHMSLoginCallBack, A::False, L::FalseText},
      {"OnHMSPaySuccess", &R::onHMSPayCallBack, A::True},
      {"OnHMSPayFailed", &R::onHMSPayCallBack, A::False},
      {"OnHMSCheckCertification", &R::onHMSCheckCertification, A::Text},
      // Oppo: its logins leave the login state alone.
      {"OnOppoLoginSuccess", &R::onOppoLogin, A::True},
      {"OnOppoLoginFailed", &R::onOppoLogin, A::False},
      {"OnOppoExit", &R::onOppoExit, A::Nothing},
      {"OnOppoVerified", &R::onOppoVerified, A::Text},
      // UC.
      {"OnUCLogin", &R::onUCLogin, A::NonEmpty, L::NonEmptyText},
      {"OnUCPaySuccess", &R::onUCPayCallBack, A::True},
      {"OnUCPayFailed", &R::onUCPayCallBack, A::False},
      {"OnUCExitOK", &R::onUCExitCallBack, A::True},
      {"OnUCExitCancel", &R::onUCExitCallBack, A::False},
      // Qihu 360.
      {"OnQihuLogin", &R::onQihuLogin, A::NonEmpty, L::NonEmptyText, 0, false, kQihu, G::NameOutcome},
      {"OnQihuPaySuccess", &R::onQihuPayCallBack, A::True},
      {"OnQihuPayFailed", &R::onQihuPayCallBack, A::False},
      {"OnQihuExit", &R::onQihuExitCallBack, A::True, L::FalseText},
      // Tencent.
      {"OnTencentLoginSuccess", &R::onTencentLogin, A::True, L::TrueText, 0, false, kTencent, G::NameOutcome},
      {"OnTencentLoginFailed", &R::onTencentLogin, A::False, L::FalseEmpty, 0, false, kTencent, G::NameOutcome},
      {"OnTencentPaySuccess", &R::onTencentPayCallBack, A::True, L::Keep, 0, false, kTencent, G::Name},
      {"OnTencentPayFailed", &R::onTencentPayCallBack, A::False, L::Keep, 0, false, kTencent, G::Name},
      // Vivo.
      {"OnVivoLoginSuccess", &R::onVivoLogin, A::True, L::TrueText, 0, false, kVivo, G::NameOutcome},
      {"OnVivoLoginFailed", &R::onVivoLogin, A::False, L::FalseEmpty, 0, false, kVivo, G::NameOutcome},
      {"OnVivoLoginOut", &R::onVivoLogout, A::Text, L::FalseText, 0, false, kVivo, G::NameText},
      {"OnVivoExit", &R::onVivoExit, A::Text, L::Keep, 0, false, kVivo, G::Name},
      {"OnVivoPaySuccess", &R::onVivoPayCallBack, A::True, L::Keep, 0, false, kVivo, G::NameText},
      {"OnVivoPayFailed", &R::onVivoPayCallBack, A::False, L::Keep, 0, false, kVivo, G::NameText},
      // XiaoMi.
      {"OnXiaoMiLoginSuccess", &R::onXiaoMiLogin, A::True, L::TrueText, 0, false, kXiaoMi, G::NameOutcome},
      {"OnXiaoMiLoginFailed", &R::onXiaoMiLogin, A::False, L::FalseEmpty, 0, false, kXiaoMi, G::NameOutcome},
      {"OnXiaoMiLoginOut", &R::onXiaoMiLogout, A::Text, L::FalseText, 0, false, kXiaoMi, G::NameText},
      {"OnXiaoMiExit", &R::onXiaoMiExit, A::Text, L::Keep, 0, false, kXiaoMi, G::Name},
      {"OnXiaoMiPaySuccess", &R::onXiaoMiPayCallBack, A::True, L::Keep, 0, false, kXiaoMi, G::NameText},
      {"OnXiaoMiPayFailed", &R::onXiaoMiPayCallBack, A::False, L::Keep, 0, false, kXiaoMi, G::NameText},
      // 37.
      {"OnSy37LoginSuccess", &R::onSy37LoginCallback, A::True, L::TrueText},
      {"OnSy37LoginFailed", &R::onSy37LoginCallback, A::False, L::FalseText},
      {"OnSy37PaySuccess", &R::onSy37PayCallBack, A::True},
      {"OnSy37PayFailed", &R::onSy37PayCallBack, A::False},
      {"OnSy37ExitOK", &R::onSy37ExitCallBack, A::True, L::FalseText},
      {"OnSy37ExitCancel", &R::onSy37ExitCallBack, A::False},
      {"OnSy37BackToLoginSuccess", &R::onSy37BackToLoginCallback, A::Text, L::BackToLogin},
      // TMML.
      {"OnTMMLLoginSuccess", &R::onTMMLLoginCallBack, A::True, L::TrueText},
      {"OnTMMLLoginFailed", &R::onTMMLLoginCallBack, A::False, L::FalseText},
      {"OnTMMLPay", &R::onTMMLPayCallBack, A::Text},
      // XiaoY.
      {"OnXiaoYLogin", &R::onXiaoYLogin, A::NonEmpty, L::NonEmptyText, 0, false, kXiaoY, G::NameOutcome},
      {"OnXiaoYLoginOut", &R::onXiaoYLogout, A::Text, L::FalseText, 0, false, kXiaoY, G::NameText},
      {"OnXiaoYExit", &R::onXiaoYExit, A::Text, L::Keep, 0, false, kXiaoY, G::Name},
      {"OnXiaoYPaySuccess", &R::onXiaoYPayCallBack, A::True, L::Keep, 0, false, kXiaoY, G::NameText},
      {"OnXiaoYPayFailed", &R::onXiaoYPayCallBack, A::False, L::Keep, 0, false, kXiaoY, G::NameText},
      // Permissions, remote configuration, pings.
      {"OnPermissionRequest", &R::OnPermissionRequest},
      {"OnFirebaseRemoteConfigResult", &R::onFirebaseRemoteConfigCallback, A::Text},
      {"OnAndroidPingCallBack", &R::OnAndroidPingCallBack},
  };
  // Adding or removing a row without changing kReceiverCount stops the build here.
  static_assert(std::size(table) == kReceiverCount, "kReceiverCount counts the receivers");
  return table;
}

// The index is not checked: it must be below kReceiverCount.
std::string_view GameSDK::ReceiverName(size_t index) { return Receivers()[index].name; }

// Finds the row by a linear, case-sensitive search and runs it. The result tells only whether the
// name is known: it is true even when the slot is empty and no callback ran.
bool GameSDK::ReceivePlatformMessage(std::string_view name, const std::string& text) {
  const auto receivers = Receivers();
  const auto found = std::find_if(receivers.begin(), receivers.end(), [&](const auto& r) { return r.name == name; });
  if (found == receivers.end()) return false;
  Run(*found, text);
  return true;
}

// The same as ReceivePlatformMessage for a caller that already has the row's index, which must be
// below kReceiverCount.
void GameSDK::Receive(size_t index, const std::string& text) { Run(Receivers()[index], text); }

// Runs one row in a fixed order: log line, invocation, login state. The log line comes first so
// that it is written even when the callback throws.
void GameSDK::Run(const ReceiverSpec& receiver, const std::string& text) {
  // With NonEmpty, the text "abc" gives true and an empty text gives false. Code, Text and Nothing
  // rows also give false, which their slots do not read.
  const bool outcome = receiver.answer == Answer::True || (receiver.answer == Answer::NonEmpty && !text.empty());
  switch (receiver.log) {
    case Log::None:
      break;
    case Log::Name:
      engine::Debug::Log(std::string(receiver.logPrefix) + std::string(receiver.name));
      break;
    case Log::NameText:
      // This form puts the whole text in the log, so it does not suit a receiver whose text
      // carries a token.
      engine::Debug::Log(std::string(receiver.logPrefix) + std::string(receiver.name) + ":" + text);
      break;
    case Log::NameOutcome:
      engine::Debug::Log(std::string(receiver.logPrefix) + std::string(receiver.name) +
                         (outcome ? " succeeded" : " failed"));
      break;
  }

  // Each callback is copied before it runs: a script may replace its slot meanwhile.
  auto invoke = [&](auto slot) {
    using Slot = decltype(slot);
    // The branches are chosen at compile time because each body is valid only for its own kind of
    // member. A handler is a member function, not a stored callback, so it is called directly and
    // has no empty case.
    if constexpr (std::is_same_v<Slot, ReceiverSpec::Handler>) {
      (this->*slot)(text);
    } else if constexpr (std::is_same_v<Slot, ReceiverSpec::Queue>) {
      // Purchase answers go to the queue's own logic together with the receiver's name and the
      // outcome, so a True and a False row can share one queue.
      AnswerPurchase(receiver.name, this->*slot, outcome, text);
    } else {
      const auto callback = this->*slot;
      // This leaves only the lambda: Run goes on and still writes the login state.
      if (!callback) return;
      if constexpr (std::is_same_v<Slot, Action GameSDK::*>) {
        callback();
      } else if constexpr (std::is_same_v<Slot, TextCallBack GameSDK::*>) {
        callback(text);
      } else if constexpr (std::is_same_v<Slot, IntTextCallBack GameSDK::*>) {
        // The code comes from the row, so several receivers can share one callback and stay
        // distinguishable: the YiJie pay rows send 0, 1 and 2.
        callback(receiver.code, text);
      } else {
        // What remains is the bool-and-text slot. A new alternative in Slot would also land here
        // unless it gets a branch of its own.
        callback(outcome, text);
      }
    }
  };
  if (receiver.guarded) {
    // Only the invocation is inside Attempt; the log line and the login state are outside it.
    Attempt(receiver.name, [&] { std::visit(invoke, receiver.slot); });
  } else {
    // An exception from an unguarded callback leaves Run at this point, so the login state is not
    // written.
    std::visit(invoke, receiver.slot);
  }
  // Written after the callback, which therefore still finds the earlier login state while it runs.
  WriteLoginState(receiver, text);
}

// Turns the row's login rule into at most one SetSDKLoginState call. The switch has no default, so
// a new Login value needs its own case or it changes nothing.
void GameSDK::WriteLoginState(const ReceiverSpec& receiver, const std::string& text) {
  switch (receiver.login) {
    case Login::Keep:
      return;
    case Login::TrueText:
      SetSDKLoginState(true, text);
      return;
    case Login::FalseText:
      SetSDKLoginState(false, text);
      return;
    case Login::FalseEmpty:
      // The failure text is dropped here and reaches only the callback, unlike FalseText, which
      // stores it.
      SetSDKLoginState(false, std::string());
      return;
    case Login::NonEmptyText:
      // The text "u1" stores (true, "u1"); an empty text stores false with the empty text.
      SetSDKLoginState(!text.empty(), text);
      return;
    case Login::BackToLogin:
      // A fixed marker takes the place of the received text, which only the callback sees.
      SetSDKLoginState(false, "BackToLogin");
      return;
  }
}

}  // namespace qv
