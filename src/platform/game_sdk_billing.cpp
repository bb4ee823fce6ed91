// GameSDK: store billing, games services, Alipay, WeChat Pay and share.
#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/detail/game_sdk_calls.h"
#include "platform/game_sdk.h"
#include "services/logging/qv_debug.h"

namespace qv {

namespace {
// The developer payload of every store purchase.
constexpr const char* kDeveloperPayload = "Ovx Android";
}  // namespace

bool GameSDK::RequestProducts(const std::string& productList, BoolTextCallBack requestCallBack,
                              TextCallBack unConsumeCallBack) {
  // Both callbacks are stored before the request goes out, so that an answer arriving during the
  // call finds them. A new request replaces the callbacks of the previous one.
  onUnConsumePurchaseCallBack = std::move(unConsumeCallBack);
  onProductsRequestCallBack = std::move(requestCallBack);
  // If the request cannot be sent, the caller hears of it through requestCallBack with false and
  // the error text, besides the returned false. The lambda holds its own copy, so it does not
  // depend on the member staying unchanged.
  return Attempt(
      "RequestProducts", [&] { AndroidCustomer::INSTANCE().GPRequestProduct(productList); },
      [callback = onProductsRequestCallBack](const std::string& error) {
        if (callback) callback(false, error);
      });
}

bool GameSDK::SendPayRequest(const std::string& productID, BoolTextCallBack payCallBack) {
  // The product id is passed twice: first to be kept with the waiting callback, where
  // AnswerPurchase matches on it, then as an argument of the store call.
  return StartPurchase("SendPayRequest", onProductPurchaseCallBack, productID, std::move(payCallBack),
                       SdkClass::GPStore, "purchaseProduct", productID, kDeveloperPayload);
}

bool GameSDK::SendConsumeRequest(const std::string& productID, const std::string& purchaseJson,
                                 const std::string& signature, BoolTextCallBack consumeCallBack) {
  // There is a single slot for consume callbacks, not a list as for purchases, so a second request
  // replaces a callback that is still waiting.
  onProductConsumeCallBack = std::move(consumeCallBack);
  return Forward("SendConsumeRequest", onProductConsumeCallBack, SdkClass::GPStore, "checkFinishAndConsume", productID,
                 purchaseJson, signature);
}

void GameSDK::LoginGooglePlay() { Forward("LoginGooglePlay", SdkClass::GooglePlay, "loginGooglePlay"); }

void GameSDK::LogoutGooglePlay() { Forward("LogoutGooglePlay", SdkClass::GooglePlay, "logoutGooglePlay"); }

bool GameSDK::IsGooglePlayConnected() {
  // Stays false if the call fails, so false means either not signed in or not known.
  bool connected = false;
  Attempt("IsGooglePlayConnected",
          [&] { connected = AndroidCustomer::INSTANCE().CallStatic<bool>(SdkClass::GooglePlay, "isSignedIn"); });
  return connected;
}

void GameSDK::ShowGooglePlayAchievement() {
  Forward("ShowGooglePlayAchievement", SdkClass::GooglePlay, "showAchievement");
}

void GameSDK::UnlockGooglePlayAchievement(const std::string& achievementID) {
  Forward("UnlockGooglePlayAchievement", SdkClass::GooglePlay, "unlockAchievement", achievementID);
}

void GameSDK::ShowGooglePlayLeaderBoard(const std::string& leaderBoardID) {
  Forward("ShowGooglePlayLeaderBoard", SdkClass::GooglePlay, "showLeaderBoard", leaderBoardID);
}

void GameSDK::SubmitGooglePlayLeaderBoardScore(const std::string& leaderBoardID, int32_t score) {
  Forward("SubmitGooglePlayLeaderBoardScore", SdkClass::GooglePlay, "submitLeaderBoardScore", leaderBoardID, score);
}

bool GameSDK::StartAlipay(const std::string& purchaseInfo, BoolTextCallBack payCallBack) {
  // No product id is kept with these purchases, so an answer that names no product is settled by
  // position and goes to the front of the list.
  return StartPurchase("StartAlipay", onAlipayCallBack, std::string(), std::move(payCallBack), SdkClass::Alipay,
                       "purchaseProduct", purchaseInfo);
}

void GameSDK::InitWXPay(const std::string& appID) { Forward("InitWXPay", SdkClass::Wxpay, "init", appID); }

bool GameSDK::StartWXPay(const std::string& purchaseInfo, BoolTextCallBack payCallBack) {
  return StartPurchase("StartWXPay", onWXPayCallBack, std::string(), std::move(payCallBack), SdkClass::Wxpay,
                       "purchaseProduct", purchaseInfo);
}

void GameSDK::InitWXShare(const std::string& appID, BoolTextCallBack wxShareCallBack) {
  // Set before init so that it is in place for whatever follows. WXShareImage takes no callback of
  // its own.
  onWxShareCallBack = std::move(wxShareCallBack);
  Forward("InitWXShare", SdkClass::WxShare, "init", appID);
}

void GameSDK::WXShareImage(const std::string& imgFilePath, int32_t shareType, int32_t thumbWidth, int32_t thumbHeight) {
  Forward("WXShareImage", SdkClass::WxShare, "shareImage", imgFilePath, shareType, thumbWidth, thumbHeight);
}

// Settles exactly one waiting purchase per answer. The front entry is the default; a successful
// answer whose text is a JSON object with a string productId picks by product instead. A failure
// always goes to the front entry, whatever its text says.
void GameSDK::AnswerPurchase(std::string_view receiver, PendingPurchases& waiting, bool ok, const std::string& text) {
  auto purchase = waiting.begin();
  if (ok) {
    // A store purchase record names its product: it belongs to a purchase of that product.
    const nlohmann::json record = nlohmann::json::parse(text, nullptr, false);
    // Parsing is told not to throw, so text that is not JSON gives a value that is no object and
    // the default stays.
    const auto product = record.is_object() ? record.find("productId") : record.end();
    if (record.is_object() && product != record.end() && product->is_string()) {
      // With gems_1, gems_2, gems_1 waiting, a record for gems_2 takes the second entry and one
      // for gems_1 the first. A product nobody waits for gives end, so the record is not credited
      // to another purchase.
      purchase = std::find_if(waiting.begin(), waiting.end(), [&](const PendingPurchase& p) {
        return p.productID == product->get_ref<const std::string&>();
      });
    }
  }
  // Also true for an empty list, where begin equals end.
  if (purchase == waiting.end()) {
    QVDebug::LogWarning("GameSDK." + std::string(receiver) + ": no purchase waits for this answer");
    return;
  }
  // The callback is moved out and its entry erased before it runs, because it may start another
  // purchase and change the list, which could invalidate the iterator.
  const BoolTextCallBack callback = std::move(purchase->callback);
  waiting.erase(purchase);
  if (callback) callback(ok, text);
}

}  // namespace qv
