// Login and payment through the channel aggregator: GameSDK's operations, the aggregator's
// answers to its listener object, and the SDK login state they write.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/game_quick_sdk.h"
#include "platform/game_sdk.h"
#include "platform/quick_sdk.h"
#include "platform_fixture.h"

namespace {

using engine::JavaValue;
using nlohmann::json;
using qv::QuickSDK;
using qv::TextDictionary;

// Holds the keys that QuickSetRoleData requires, and leaves out optional ones such as "profession"
// so that their fallbacks show.
const TextDictionary kRole{{"serverName", "S1"},    {"serverID", "11"},       {"gameRoleName", "Aya"},
                           {"gameRoleID", "77"},    {"gameRoleBalance", "5"}, {"vipLevel", "2"},
                           {"gameRoleLevel", "30"}, {"partyName", "Owls"},    {"roleCreateTime", "1600000000"}};

class QuickSdkTest : public platformtest::PlatformTest {
 protected:
  // The order matters: the aggregator's class must exist before sdk() creates the listener,
  // because the listener registers itself with that class in the first frame.
  void SetUp() override {
    sim().DefineLenientClass(QuickSDK::ANDROID_CLASS_NAME);
    sdk();
    Frames(1);  // the listener starts and registers itself
  }
  // Sends to the listener object, not to GameSDK as Answer does, and runs the frame that delivers
  // the message.
  void AnswerListener(const std::string& receiver, const std::string& text = "") {
    engine::PlatformMessages::Current().Send(QuickSDK::kListenerObjectName, receiver, text);
    Frames(1);
  }
  // Reads the login flag and the stored response together, since the aggregator's answers change
  // both.
  std::pair<bool, std::string> Login() { return {sdk().IsSDKLogin(), sdk().GetSDKLoginResponse()}; }
  // Parses one argument of a recorded call as JSON. The call index counts from the last
  // ClearCalls, and at() throws when the call or argument does not exist.
  json Arg(size_t call, size_t index) { return json::parse(sim().calls().at(call).args.at(index).AsString()); }
};

TEST_F(QuickSdkTest, TheListenerLivesOnItsOwnKeptObjectAndRegistersWhenItStarts) {
  engine::GameObject* listener = engine().FindByName(QuickSDK::kListenerObjectName);
  ASSERT_NE(listener, nullptr);
  EXPECT_EQ(listener->scene().name(), "DontDestroyOnLoad");
  EXPECT_EQ(QuickSDK::listener(), sdk().quickSdk());
  EXPECT_EQ(listener->GetComponent<qv::GameQuickSdk>(), sdk().quickSdk());
}

TEST_F(QuickSdkTest, LoginsSwitchesAndLogoutsReachTheCallbacksAndTheLoginState) {
  sdk().QuickLogin(recorder.BoolText("login"), recorder.Text("logout"));
  EXPECT_EQ(CalledMethods(), (std::vector<std::string>{"login"}));
  AnswerListener("OnLoginSuccess", R"({"token":"t-1","uid":"u-1","userName":"aya"})");
  // The user is written again with uid, userName and token in this fixed order, whatever the order
  // of the answer, and the same text goes to the callback and into the login state.
  const std::string user = R"({"uid":"u-1","userName":"aya","token":"t-1"})";
  EXPECT_EQ(recorder.Take(), (std::vector<std::string>{"login(true," + user + ")"}));
  EXPECT_EQ(Login(), std::make_pair(true, user));

  // Switching accounts counts as a logout: the state is cleared although the answer names a new
  // uid, and the logout callback gets "Switch".
  AnswerListener("OnSwitchAccountSuccess", R"({"uid":"u-2"})");
  EXPECT_EQ(Login(), std::make_pair(false, std::string()));
  // A failure keeps its message as the stored response, with the flag false. The login callback is
  // still in place after the earlier success and hears this too.
  AnswerListener("OnLoginFailed", "network down");
  EXPECT_EQ(Login(), std::make_pair(false, std::string("network down")));
  // This callback replaces the one given to QuickLogin, so the logout below reaches "bye" and not
  // "logout".
  sdk().QuickLogout(recorder.Text("bye"));
  AnswerListener("OnLogoutSuccess");
  EXPECT_EQ(recorder.Take(), (std::vector<std::string>{"logout(Switch)", "login(false,network down)", "bye(Logout)"}));
  EXPECT_EQ(Login(), std::make_pair(false, std::string()));
}

TEST_F(QuickSdkTest, AnswersBeforeAnyLoginStillChangeTheLoginState) {
  // No callback was ever given, yet the state is written; it does not depend on someone listening.
  AnswerListener("OnLoginSuccess", R"({"uid":"u","userName":"n","token":"t"})");
  EXPECT_TRUE(sdk().IsSDKLogin());
  EXPECT_TRUE(recorder.got().empty());
}

TEST_F(QuickSdkTest, PaymentsAnswerByCodeAndNothingWhenNoCallbackWaits) {
  AnswerListener("OnPaySuccess", R"({"orderId":"o"})");  // no callback yet: dropped
  // One payment callback gets all three answers below, since an answer does not remove it. The
  // code tells them apart: 0 for success, 1 for failure, 2 for cancel.
  sdk().QuickPay(6.0, 6.0, 1, "cp-1", "gem", "Gem", "60 gems", "x", "piece", "https://cb", recorder.IntText("pay"),
                 TextDictionary());
  const std::string result = R"({"orderId":"o-9","cpOrderId":"cp-1","extraParam":"x"})";
  AnswerListener("OnPaySuccess", R"({"extraParam":"x","orderId":"o-9","cpOrderId":"cp-1"})");
  AnswerListener("OnPayFailed", result);
  AnswerListener("OnPayCancel", result);
  EXPECT_EQ(recorder.Take(),
            (std::vector<std::string>{"pay(0," + result + ")", "pay(1," + result + ")", "pay(2," + result + ")"}));
}

TEST_F(QuickSdkTest, APaymentKeepsItsPriceAsADoubleAndFallsBackForTheRole) {
  // As a double this sum is slightly more than 0.3, and the exact comparison below would fail if
  // the price passed through a float or a rounded text.
  sdk().QuickPay(0.1 + 0.2, 19.99, 3, "cp-1", "gem", "Gem", "desc", "extra", "piece", "https://cb", nullptr,
                 TextDictionary());
  ASSERT_EQ(CalledMethods().back(), "pay");
  const size_t call = sim().calls().size() - 1;
  const json order = Arg(call, 0);
  EXPECT_EQ(order["price"].get<double>(), 0.1 + 0.2) << "no single-precision rounding of money";
  EXPECT_EQ(order["amount"].get<double>(), 19.99);
  EXPECT_EQ(order["count"], 3);
  EXPECT_EQ(order["goodsID"], "gem");
  EXPECT_EQ(order["cpOrderID"], "cp-1");
  EXPECT_EQ(order["callbackUrl"], "https://cb");
  EXPECT_EQ(order["extrasParams"], "extra");
  const json role = Arg(call, 1);
  // An empty dictionary still gives a full role: each of the 17 keys is sent with its fallback
  // value.
  EXPECT_EQ(role.size(), 17u);
  EXPECT_EQ(role["serverName"], "一服");
  EXPECT_EQ(role["partyName"], "天下第一帮");
  EXPECT_EQ(role["friendlist"], "无");

  // With a partial role the given values win and the absent keys alone fall back, as "profession"
  // shows.
  sdk().QuickPay(1, 1, 1, "o", "i", "n", "d", "e", "q", "u", nullptr, kRole);
  const json given = Arg(sim().calls().size() - 1, 1);
  EXPECT_EQ(given["gameRoleName"], "Aya");
  EXPECT_EQ(given["profession"], "战士");
}

TEST_F(QuickSdkTest, RoleDataNeedsTheRequiredKeysAndNamesItsReport) {
  // The first argument picks the report: 2 is enterGame, 3 is updateRole and 1 is createRole.
  sdk().QuickSetRoleData(2, kRole);
  sdk().QuickSetRoleData(3, kRole);
  // The clock is set so that the creation time can be checked: 1700000123456 ms becomes 1700000123
  // seconds, the last 456 ms cut off. Only the createRole report uses it; enterGame keeps the time
  // from kRole.
  engine().manualClock()->SetUtcMilliseconds(1'700'000'123'456);
  sdk().QuickSetRoleData(1, kRole);
  EXPECT_EQ(CalledMethods(), (std::vector<std::string>{"enterGame", "updateRole", "createRole"}));
  EXPECT_EQ(Arg(0, 0)["roleCreateTime"], "1600000000");
  EXPECT_EQ(Arg(0, 0)["profession"], "战士") << "an optional key falls back";
  EXPECT_EQ(Arg(2, 0)["roleCreateTime"], "1700000123") << "a new role is created now";

  sim().ClearCalls();
  // Rebuilds the role without one required key. The check comes before the call to Android, so a
  // role that is refused leaves no report behind.
  std::vector<TextDictionary::Entry> withoutVip;
  for (const auto& entry : kRole.Entries())
    if (entry.first != "vipLevel") withoutVip.push_back(entry);
  EXPECT_THROW(sdk().QuickSetRoleData(2, TextDictionary(withoutVip)), std::invalid_argument);
  EXPECT_THROW(sdk().QuickSetRoleData(2, TextDictionary()), std::invalid_argument);
  EXPECT_TRUE(sim().calls().empty()) << "nothing is reported";
}

TEST_F(QuickSdkTest, ExitAsksOnlyWhereTheChannelHasADialogUnlessForced) {
  // The lenient class answers false to the question about a dialog, so exit is not called and the
  // result is false. The caller then has to end the game itself.
  EXPECT_FALSE(sdk().QuickExit(recorder.Text("exit"), false));
  EXPECT_EQ(CalledMethods(), (std::vector<std::string>{"isChannelHasExitDialog"}));
  // Forcing skips the question, which is why "exit" stands alone between the two questions in the
  // list below.
  EXPECT_TRUE(sdk().QuickExit(recorder.Text("exit"), true));
  sim().SetStaticResult(QuickSDK::ANDROID_CLASS_NAME, "isChannelHasExitDialog", "()Z", true);
  EXPECT_TRUE(sdk().QuickExit(recorder.Text("exit"), false));
  EXPECT_EQ(CalledMethods(),
            (std::vector<std::string>{"isChannelHasExitDialog", "exit", "isChannelHasExitDialog", "exit"}));
  // Sets a login by hand so that its clearing by the exit answer can be seen.
  sdk().SetSDKLoginState(true, "x");
  sim().ClearCalls();
  AnswerListener("OnExitSuccess");
  // Three callbacks were handed over but one runs, as each QuickExit replaces the one before. The
  // exit answer then also calls exitGame on the Android side.
  EXPECT_EQ(recorder.Take(), (std::vector<std::string>{"exit()"}));
  EXPECT_FALSE(sdk().IsSDKLogin());
  EXPECT_EQ(CalledMethods(), (std::vector<std::string>{"exitGame"}));
}

TEST_F(QuickSdkTest, AggregatorFailuresReachTheCaller) {
  // The class is removed only now, after SetUp let the listener register, so the failures come
  // from these two calls. They are passed on as exceptions, not logged and hidden.
  sim().RemoveClass(QuickSDK::ANDROID_CLASS_NAME);
  EXPECT_THROW(sdk().QuickInit(), engine::AndroidJavaException);
  EXPECT_THROW(sdk().QuickLogin(nullptr, nullptr), engine::AndroidJavaException);
}

TEST_F(QuickSdkTest, AnswersThatDoNotParseOrNameNoReceiverAreDropped) {
  sdk().QuickLogin(recorder.BoolText("login"), nullptr);
  AnswerListener("OnLoginSuccess", "uid=1");
  // This is valid JSON but an array, and it is dropped like the text before it, which does not
  // parse; together they make the count of 2 below.
  AnswerListener("OnPaySuccess", "[1]");
  // Receiver names are matched with their case: the small first letter makes this one unknown, and
  // it is logged and not delivered.
  AnswerListener("onLoginSuccess", "{}");
  AnswerListener("OnInitSuccess");
  AnswerListener("OnSucceed", "fine");
  EXPECT_TRUE(recorder.got().empty());
  EXPECT_FALSE(sdk().IsSDKLogin());
  EXPECT_EQ(log_.Count("dropped: the answer is no JSON object"), 2);
  EXPECT_TRUE(log_.Contains("'onLoginSuccess' is not a receiver name"));
}

}  // namespace
