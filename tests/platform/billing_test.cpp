// Store billing, games services, Alipay, WeChat Pay and share against the simulated SDK.
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/android_customer.h"
#include "platform/game_sdk.h"
#include "platform_fixture.h"

namespace {

using engine::JavaValue;
using platformtest::CallbackRecorder;
using qv::AndroidCustomer;
using qv::GameSDK;
using Args = std::vector<JavaValue>;

std::string S(const char* s) { return s; }

// {"SKU": [ids]} as "createIAB" gets it.
std::string Skus(std::vector<std::string> ids) { return nlohmann::json{{"SKU", ids}}.dump(); }

// A store purchase record of `product`.
std::string Record(const std::string& product, const std::string& order) {
  // dump writes the keys in sorted order, so Record("gem", "o1") gives
  // {"orderId":"o1","productId":"gem"}. The productId is what ties a success answer to its
  // purchase.
  return nlohmann::json{{"productId", product}, {"orderId", order}}.dump();
}

// One operation with the Java class, method and arguments it must reach. Unlike the analytics
// rows, it leaves out the signature and holds no maps.
struct CallRow {
  const char* name;
  std::function<void(GameSDK&, CallbackRecorder&)> call;
  const char* cls;
  const char* method;
  Args args;
};

void PrintTo(const CallRow& row, std::ostream* out) { *out << row.name; }

// One row a line, its columns as written (the formatter would give each field a line).
// clang-format off
const std::vector<CallRow> kCalls = {
    {"ProductsTwo", [](GameSDK& s, CallbackRecorder&) { s.RequestProducts("gem|coin", nullptr, nullptr); },
     AndroidCustomer::ANDROID_GPSTORE_CLASS_NAME, "createIAB", {Skus({"gem", "coin"})}},
    {"ProductsEmptyMiddle", [](GameSDK& s, CallbackRecorder&) { s.RequestProducts("gem||coin", nullptr, nullptr); },
     AndroidCustomer::ANDROID_GPSTORE_CLASS_NAME, "createIAB", {Skus({"gem", "", "coin"})}},
    {"ProductsNone", [](GameSDK& s, CallbackRecorder&) { s.RequestProducts("", nullptr, nullptr); },
     AndroidCustomer::ANDROID_GPSTORE_CLASS_NAME, "createIAB", {Skus({""})}},
    {"Pay", [](GameSDK& s, CallbackRecorder&) { s.SendPayRequest("gem", nullptr); },
     AndroidCustomer::ANDROID_GPSTORE_CLASS_NAME, "purchaseProduct", {S("gem"), S("Ovx Android")}},
    {"Consume", [](GameSDK& s, CallbackRecorder&) { s.SendConsumeRequest("gem", "{}", "sig", nullptr); },
     AndroidCustomer::ANDROID_GPSTORE_CLASS_NAME, "checkFinishAndConsume", {S("gem"), S("{}"), S("sig")}},
    {"Login", [](GameSDK& s, CallbackRecorder&) { s.LoginGooglePlay(); },
     AndroidCustomer::ANDROID_GOOGLEPLAY_CLASS_NAME, "loginGooglePlay", {}},
    {"Logout", [](GameSDK& s, CallbackRecorder&) { s.LogoutGooglePlay(); },
     AndroidCustomer::ANDROID_GOOGLEPLAY_CLASS_NAME, "logoutGooglePlay", {}},
    {"Achievements", [](GameSDK& s, CallbackRecorder&) { s.ShowGooglePlayAchievement(); },
     AndroidCustomer::ANDROID_GOOGLEPLAY_CLASS_NAME, "showAchievement", {}},
    {"Unlock", [](GameSDK& s, CallbackRecorder&) { s.UnlockGooglePlayAchievement("a1"); },
     AndroidCustomer::ANDROID_GOOGLEPLAY_CLASS_NAME, "unlockAchievement", {S("a1")}},
    {"LeaderBoard", [](GameSDK& s, CallbackRecorder&) { s.ShowGooglePlayLeaderBoard("b1"); },
     AndroidCustomer::ANDROID_GOOGLEPLAY_CLASS_NAME, "showLeaderBoard", {S("b1")}},
    {"Score", [](GameSDK& s, CallbackRecorder&) { s.SubmitGooglePlayLeaderBoardScore("b1", 4200); },
     AndroidCustomer::ANDROID_GOOGLEPLAY_CLASS_NAME, "submitLeaderBoardScore", {S("b1"), 4200}},
    {"Alipay", [](GameSDK& s, CallbackRecorder&) { s.StartAlipay("order=1", nullptr); },
     AndroidCustomer::ANDROID_ALIPAY_CLASS_NAME, "purchaseProduct", {S("order=1")}},
    {"WXPayInit", [](GameSDK& s, CallbackRecorder&) { s.InitWXPay("wx1"); }, AndroidCustomer::ANDROID_WXPAY_CLASS_NAME,
     "init", {S("wx1")}},
    {"WXPay", [](GameSDK& s, CallbackRecorder&) { s.StartWXPay("prepay=1", nullptr); },
     AndroidCustomer::ANDROID_WXPAY_CLASS_NAME, "purchaseProduct", {S("prepay=1")}},
    {"WXShareInit", [](GameSDK& s, CallbackRecorder&) { s.InitWXShare("wx1", nullptr); },
     AndroidCustomer::ANDROID_WXSHARE_CLASS_NAME, "init", {S("wx1")}},
    {"WXShareImage", [](GameSDK& s, CallbackRecorder&) { s.WXShareImage("/tmp/a.png", 1, 64, 48); },
     AndroidCustomer::ANDROID_WXSHARE_CLASS_NAME, "shareImage", {S("/tmp/a.png"), 1, 64, 48}},
};
// clang-format on

class BillingCallTest : public platformtest::PlatformTest, public testing::WithParamInterface<CallRow> {
 protected:
  void SetUp() override { DefineSdk(); }
};

// Covers the outgoing half of the operations. The rows pass null wherever an operation takes a
// callback, so a start has to work without one; answers are tested further down.
TEST_P(BillingCallTest, EachOperationMakesItsOneCall) {
  GetParam().call(sdk(), recorder);
  ASSERT_EQ(sim().calls().size(), 1u);
  // The method name alone would not do: purchaseProduct exists on the store, Alipay and WeChat Pay
  // classes, and init on both WeChat classes.
  EXPECT_EQ(LastCall().className, GetParam().cls);
  EXPECT_EQ(LastCall().method, GetParam().method);
  // The product rows fix how the list is split at the bar: "gem|coin" gives two ids, "gem||coin"
  // gives three with an empty one in the middle, and an empty string gives one empty id.
  EXPECT_EQ(LastCall().args, GetParam().args);
}

INSTANTIATE_TEST_SUITE_P(Billing, BillingCallTest, testing::ValuesIn(kCalls),
                         [](const auto& info) { return std::string(info.param.name); });

class BillingTest : public platformtest::PlatformTest {
 protected:
  // Plays the Java side: it answers the named receiver and then steps a frame, so that the answer
  // has been handled by the time a test looks at the recorder.
  void Deliver(const std::string& receiver, const std::string& text) {
    Answer(receiver, text);
    Frames(1);
  }
};

TEST_F(BillingTest, ProductListsAndConsumptionsReachTheirCallbacksEveryTime) {
  DefineSdk();
  // The two callbacks serve different receivers: the first gets product lists with a success flag,
  // the second gets the records of purchases not yet consumed.
  EXPECT_TRUE(sdk().RequestProducts("gem", recorder.BoolText("products"), recorder.Text("unconsumed")));
  Deliver("OnUnConsumePurchase", "{\"productId\":\"old\"}");
  Deliver("OnProductsRequestSuccess", "[gem]");
  Deliver("OnProductRequestFailed", "7");
  EXPECT_TRUE(sdk().SendConsumeRequest("gem", "{}", "sig", recorder.BoolText("consume")));
  Deliver("OnProductConsumeSuccess", "gem");
  Deliver("OnProductConsumeFailed", "gem");
  // A third answer to a single consume request still arrives, because this callback stays
  // registered, whereas a purchase callback is used up by its first answer.
  Deliver("OnProductConsumeSuccess", "gem");
  // The order is that of the deliveries, so the unconsumed record comes first although its
  // callback was passed last.
  EXPECT_EQ(recorder.Take(), (std::vector<std::string>{"unconsumed({\"productId\":\"old\"})", "products(true,[gem])",
                                                       "products(false,7)", "consume(true,gem)", "consume(false,gem)",
                                                       "consume(true,gem)"}));
}

TEST_F(BillingTest, TheProfileFieldIsInvokedOnlyOnceAScriptSetIt) {
  // With the field unset, the message has to pass without a crash. DefineSdk is not called, as
  // receiving a message needs none of the Java classes.
  Deliver("OnGooglePlayProfileChanged", "{\"id\":1}");
  EXPECT_TRUE(recorder.got().empty());
  sdk().onGooglePlayProfileChanged = recorder.Text("profile");
  Deliver("OnGooglePlayProfileChanged", "{\"id\":1}");
  EXPECT_EQ(recorder.Take(), (std::vector<std::string>{"profile({\"id\":1})"}));
}

TEST_F(BillingTest, PurchaseStartsThatFailAreReportedAsFailuresNotAsSuccess) {
  // No store class on this device: every start fails, and says so.
  const std::vector<std::pair<std::string, std::function<bool()>>> starts = {
      {"RequestProducts", [&] { return sdk().RequestProducts("gem", recorder.BoolText("cb"), nullptr); }},
      {"SendPayRequest", [&] { return sdk().SendPayRequest("gem", recorder.BoolText("cb")); }},
      {"SendConsumeRequest", [&] { return sdk().SendConsumeRequest("gem", "{}", "s", recorder.BoolText("cb")); }},
      {"StartAlipay", [&] { return sdk().StartAlipay("o", recorder.BoolText("cb")); }},
      {"StartWXPay", [&] { return sdk().StartWXPay("o", recorder.BoolText("cb")); }},
  };
  for (const auto& [operation, start] : starts) {
    SCOPED_TRACE(operation);
    // Cleared for each start, so that the failure line found below belongs to this operation and
    // not to the one before.
    log_.Clear();
    EXPECT_FALSE(start());
    // No frame is stepped between the start and this line, so the failure must reach the callback
    // before the start returns, and exactly once.
    const std::vector<std::string> got = recorder.Take();
    ASSERT_EQ(got.size(), 1u);
    // rfind with position 0 tests for a prefix. The rest of the text is the class name, which
    // differs between the operations.
    EXPECT_EQ(got[0].rfind("cb(false,java.lang.ClassNotFoundException: com.quorvan.ovx.", 0), 0u) << got[0];
    EXPECT_TRUE(log_.Contains("[QVDebug] GameSDK." + operation + " failed: java.lang.ClassNotFoundException"));
  }
  // A failed start leaves nothing waiting: a stray answer reaches none of them.
  Deliver("OnProductPurchaseSuccess", Record("gem", "o1"));
  Deliver("OnAlipayPurchaseSuccess", "ok");
  EXPECT_TRUE(recorder.got().empty());
}

TEST_F(BillingTest, EachPurchaseGetsItsOwnAnswerAndLateOrRepeatedOnesReachNoNewerPurchase) {
  DefineSdk();
  // Two purchases are open at once. A success answer names its product, so coin can be answered
  // first, while a failure carries just a code and goes to the purchase still waiting, here gem.
  ASSERT_TRUE(sdk().SendPayRequest("gem", recorder.BoolText("gem")));
  ASSERT_TRUE(sdk().SendPayRequest("coin", recorder.BoolText("coin")));
  Deliver("OnProductPurchaseSuccess", Record("coin", "o2"));  // answers may come out of order
  Deliver("OnProductPurchaseSuccess", Record("coin", "o2"));  // a repeat: no coin purchase waits
  Deliver("OnProductPurchaseFailed", "6");                    // the gem purchase's answer
  // pack is opened so that the late gem answer has a wrong target to hit: it must be dropped,
  // leaving pack to wait for its own record.
  ASSERT_TRUE(sdk().SendPayRequest("pack", recorder.BoolText("pack")));
  Deliver("OnProductPurchaseSuccess", Record("gem", "o1"));  // late: the gem purchase was answered
  Deliver("OnProductPurchaseSuccess", Record("pack", "o3"));
  EXPECT_EQ(recorder.Take(), (std::vector<std::string>{"coin(true," + Record("coin", "o2") + ")", "gem(false,6)",
                                                       "pack(true," + Record("pack", "o3") + ")"}));
  // The two lines stem from the repeated coin record and the late gem record.
  EXPECT_EQ(log_.Count("GameSDK.OnProductPurchaseSuccess: no purchase waits for this answer"), 2);
}

TEST_F(BillingTest, AlipayAndWeChatPaymentsAnswerInOrderAndSharesEveryTime) {
  DefineSdk();
  // Alipay answers name no order, so they are matched by the order of the starts: 9000 goes to
  // ali1 and 6001 to ali2.
  ASSERT_TRUE(sdk().StartAlipay("a1", recorder.BoolText("ali1")));
  ASSERT_TRUE(sdk().StartAlipay("a2", recorder.BoolText("ali2")));
  ASSERT_TRUE(sdk().StartWXPay("w1", recorder.BoolText("wx")));
  // The share callback is registered at initialisation and not per share, so it takes both answers
  // below, although no share was started.
  sdk().InitWXShare("app", recorder.BoolText("share"));
  Deliver("OnAlipayPurchaseSuccess", "9000");
  Deliver("OnAlipayPurchaseFailed", "6001");
  Deliver("OnAlipayPurchaseFailed", "6001");  // nothing waits any more
  Deliver("OnWXPayPurchaseFailed", "-2");
  Deliver("OnWxShareSuccess", "0");
  Deliver("OnWxShareFailed", "-4");
  EXPECT_EQ(recorder.Take(), (std::vector<std::string>{"ali1(true,9000)", "ali2(false,6001)", "wx(false,-2)",
                                                       "share(true,0)", "share(false,-4)"}));
}

TEST_F(BillingTest, TheConnectedQueryIsFalseWithoutTheGamesClass) {
  // A missing class has to read as not connected; the query must not let the Java exception out.
  EXPECT_FALSE(sdk().IsGooglePlayConnected());
  // Supplies the class with a method that takes no arguments and returns a boolean, which is what
  // "()Z" says.
  sim().SetStaticResult(AndroidCustomer::ANDROID_GOOGLEPLAY_CLASS_NAME, "isSignedIn", "()Z", true);
  EXPECT_TRUE(sdk().IsGooglePlayConnected());
}

TEST_F(BillingTest, AFailingScriptCallbackOfAGuardedReceiverIsReportedAndDropped) {
  DefineSdk();
  // The callback throws when the answer arrives, not when the request is made. The receiver has to
  // catch it and log it under its own name, or the exception would leave the frame stepped in
  // Deliver and fail the test.
  sdk().RequestProducts(
      "gem", [](bool, const std::string&) { throw std::runtime_error("callback broke"); }, nullptr);
  Deliver("OnProductsRequestSuccess", "[gem]");
  EXPECT_TRUE(log_.Contains("GameSDK.OnProductsRequestSuccess failed: callback broke"));
}

}  // namespace
