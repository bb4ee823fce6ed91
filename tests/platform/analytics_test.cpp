// Analytics, attribution and crash reporting: the calls each operation makes, with their
// argument kinds and maps, and the inputs that send nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "platform/android_customer.h"
#include "platform/attribution_sdk.h"
#include "platform/crash_reporter.h"
#include "platform/game_sdk.h"
#include "platform/number_text.h"
#include "platform_fixture.h"

namespace {

using engine::JavaValue;
using qv::AndroidCustomer;
using qv::GameSDK;
using qv::TextDictionary;
using Args = std::vector<JavaValue>;
using Maps = std::vector<engine::AndroidSimulator::MapEntries>;

// Makes a std::string of a literal, so that the expected arguments are built from strings and not
// from char pointers.
std::string S(const char* s) { return s; }
// Passed by the rows that send a map; their maps column repeats these two entries in the same
// order.
const TextDictionary kSegment{{"level", "3"}, {"mode", "pvp"}};

// One operation and the Java call it must lead to: call is what gets run, and the fields from cls
// onward are what the simulator should have recorded.
struct AnalyticsRow {
  const char* name;
  // Takes the SDK as a parameter because the table is built during static initialisation, before a
  // fixture exists to supply one.
  std::function<void(GameSDK&)> call;
  const char* cls;
  const char* method;
  // The JNI descriptor tells overloads apart: CountlyRecordEvent appears under four of them. For
  // example, (Ljava/lang/String;ID)V takes a string, an int and a double and returns nothing.
  const char* signature;
  Args args;  // the map arguments compare by their object; `maps` holds what they held
  // Defaults to empty, so a row whose call passes no map can end after its arguments.
  Maps maps = {};
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name; without it, a
// failure would show the raw bytes of the struct.
void PrintTo(const AnalyticsRow& row, std::ostream* out) { *out << row.name; }

constexpr const char* kCountly = AndroidCustomer::ANDROID_COUNTLY_CLASS_NAME;
constexpr const char* kTD = AndroidCustomer::ANDROID_TD_CLASS_NAME;
constexpr const char* kTDAD = AndroidCustomer::ANDROID_TDAD_CLASS_NAME;
constexpr const char* kAdjust = AndroidCustomer::ANDROID_ADJUST_CLASS_NAME;
constexpr const char* kTouTiao = AndroidCustomer::ANDROID_TOUTIAO_CLASS_NAME;
// The rows expect their map to be Java object 1, so a row's call must not make another object
// before it. It has to stay above kRows, which copies it during static initialisation, in order of
// declaration.
const JavaValue kMap = engine::JavaObjectRef{1, "java.util.HashMap"};

// One row a line, its columns as written (the formatter would give each field a line).
// clang-format off
const std::vector<AnalyticsRow> kRows = {
    {"CountlyInit", [](GameSDK& s) { s.Countly_Init("https://c", "key", "dev"); }, kCountly, "InitCountly",
     "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V", {S("https://c"), S("key"), S("dev")}},
    {"CountlyCount", [](GameSDK& s) { s.CountlyRecordEvent("win", 3); }, kCountly, "CountlyRecordEvent",
     "(Ljava/lang/String;I)V", {S("win"), 3}},
    {"CountlySum", [](GameSDK& s) { s.CountlyRecordEvent("buy", 1, 4.99); }, kCountly, "CountlyRecordEvent",
     "(Ljava/lang/String;ID)V", {S("buy"), 1, 4.99}},
    {"CountlySegmentation", [](GameSDK& s) { s.CountlyRecordEvent("win", 3, kSegment); }, kCountly,
     "CountlyRecordEvent", "(Ljava/lang/String;Ljava/util/HashMap;I)V", {S("win"), kMap, 3},
     {{{"level", "3"}, {"mode", "pvp"}}}},
    {"CountlySegmentationSum", [](GameSDK& s) { s.CountlyRecordEvent("buy", 2, kSegment, 9.5); }, kCountly,
     "CountlyRecordEvent", "(Ljava/lang/String;Ljava/util/HashMap;ID)V", {S("buy"), kMap, 2, 9.5},
     {{{"level", "3"}, {"mode", "pvp"}}}},
    {"CountlyQueue", [](GameSDK& s) { s.CountlySetEventQueneSize(20); }, kCountly, "SetEventQueneSizeToSend", "(I)V",
     {20}},
    {"TDInit", [](GameSDK& s) { s.TDInit("app", "ch"); }, kTD, "init", "(Ljava/lang/String;Ljava/lang/String;)V",
     {S("app"), S("ch")}},
    {"TDSetAccount", [](GameSDK& s) { s.TDSetAccount("acc", "name", 12, "s1"); }, kTD, "setAccountInfo",
     "(Ljava/lang/String;Ljava/lang/String;ILjava/lang/String;)V", {S("acc"), S("name"), 12, S("s1")}},
    {"TDChargeRequest", [](GameSDK& s) { s.TDChargeRequest("o1", "gem", 6.0, "CNY", "web"); }, kTD, "onChargeRequest",
     "(Ljava/lang/String;Ljava/lang/String;DLjava/lang/String;DLjava/lang/String;)V",
     {S("o1"), S("gem"), 6.0, S("CNY"), 0.0, S("web")}},
    {"TDChargeSuccess", [](GameSDK& s) { s.TDChargeSuccess("o1"); }, kTD, "onChargeSuccess", "(Ljava/lang/String;)V",
     {S("o1")}},
    {"TDEvent", [](GameSDK& s) { s.TDSendEvent("start"); }, kTD, "onEvent", "(Ljava/lang/String;)V", {S("start")}},
    {"TDMapEvent", [](GameSDK& s) { s.TDSendMapEvent("start", "{}"); }, kTD, "onMapEvent",
     "(Ljava/lang/String;Ljava/lang/String;)V", {S("start"), S("{}")}},
    {"TDADInit", [](GameSDK& s) { s.TDADInit("app", "ch"); }, kTDAD, "init", "(Ljava/lang/String;Ljava/lang/String;)V",
     {S("app"), S("ch")}},
    {"TDADRegister", [](GameSDK& s) { s.TDADTriggerRegister("u"); }, kTDAD, "onRegister", "(Ljava/lang/String;)V",
     {S("u")}},
    {"TDADLogin", [](GameSDK& s) { s.TDADTriggerLogin("u"); }, kTDAD, "onLogin", "(Ljava/lang/String;)V", {S("u")}},
    {"TDADCreateRole", [](GameSDK& s) { s.TDADTriggerCreateRole("r"); }, kTDAD, "onCreateRole",
     "(Ljava/lang/String;)V", {S("r")}},
    {"TDADPay", [](GameSDK& s) { s.TDADTriggerPay("acc", "o1", 600); }, kTDAD, "onPay",
     "(Ljava/lang/String;Ljava/lang/String;ILjava/lang/String;Ljava/lang/String;)V",
     {S("acc"), S("o1"), 600, S("CNY"), S("0")}},
    {"AdjustInit", [](GameSDK& s) { s.AdjustInit("tok", 1, 123456789012.0, -3, 4, 5, true); }, kAdjust, "initAdjust",
     "(Ljava/lang/String;JJJJJZ)V",
     {S("tok"), int64_t{1}, int64_t{123456789012}, int64_t{-3}, int64_t{4}, int64_t{5}, true}},
    {"AdjustEvent", [](GameSDK& s) { s.AdjustTrackEvent("k", "v"); }, kAdjust, "trackEvent",
     "(Ljava/lang/String;Ljava/lang/String;)V", {S("k"), S("v")}},
    {"AdjustEventMap", [](GameSDK& s) { s.AdjustTrackEventMap("k", kSegment); }, kAdjust, "trackEventMap",
     "(Ljava/lang/String;Ljava/util/HashMap;)V", {S("k"), kMap}, {{{"level", "3"}, {"mode", "pvp"}}}},
    {"AdjustPurchase", [](GameSDK& s) { s.AdjustTrackPurchase("k", 0.99, "USD", kSegment); }, kAdjust,
     "trackPurchase", "(Ljava/lang/String;DLjava/lang/String;Ljava/util/HashMap;)V", {S("k"), 0.99, S("USD"), kMap},
     {{{"level", "3"}, {"mode", "pvp"}}}},
    {"TouTiaoInit", [](GameSDK& s) { s.TouTiaoInit("game", "ch", 1234, false); }, kTouTiao, "initTouTiao",
     "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Z)V", {S("game"), S("ch"), S("1234"), false}},
    {"TouTiaoRegister", [](GameSDK& s) { s.TouTiaoTrackRegister("phone", true); }, kTouTiao, "setRegister",
     "(Ljava/lang/String;Z)V", {S("phone"), true}},
    {"TouTiaoPurchase", [](GameSDK& s) { s.TouTiaoTrackPurchase("gift", "gem", "g1", 2, "web", "CNY", true, 600); },
     kTouTiao, "setPurchase",
     "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;ILjava/lang/String;Ljava/lang/String;ZI)V",
     {S("gift"), S("gem"), S("g1"), 2, S("web"), S("CNY"), true, 600}},
    {"TouTiaoLevel", [](GameSDK& s) { s.TouTiaoTrackLevel(30); }, kTouTiao, "setUpdateLevel", "(I)V", {30}},
    {"TouTiaoUser", [](GameSDK& s) { s.TouTiaoSetUserID("u"); }, kTouTiao, "setUserUniqueID", "(Ljava/lang/String;)V",
     {S("u")}},
    {"TouTiaoEvent", [](GameSDK& s) { s.TouTiaoTrackEvent("e", kSegment); }, kTouTiao, "recordEvent",
     "(Ljava/lang/String;Ljava/util/HashMap;)V", {S("e"), kMap}, {{{"level", "3"}, {"mode", "pvp"}}}},
};
// clang-format on

class AnalyticsCallTest : public platformtest::PlatformTest, public testing::WithParamInterface<AnalyticsRow> {
 protected:
  // Gives the simulated device its Java classes before a row runs; a call to a class that is not
  // there fails with ClassNotFoundException and would leave nothing to compare.
  void SetUp() override { DefineSdk(); }
};

TEST_P(AnalyticsCallTest, EachOperationMakesItsOneCallWithItsKinds) {
  const AnalyticsRow& row = GetParam();
  row.call(sdk());
  // Asserted rather than expected, because the checks below read the last call and mean nothing if
  // there is none. It also catches an operation that makes a second call.
  ASSERT_EQ(sim().calls().size(), 1u);
  EXPECT_EQ(LastCall().className, row.cls);
  EXPECT_EQ(LastCall().method, row.method);
  // The number kinds matter here. AdjustInit takes its numbers as doubles but must send five
  // longs, shown as JJJJJ: 123456789012.0 becomes the long 123456789012, which would not fit in 32
  // bits.
  EXPECT_EQ(LastCall().signature, row.signature);
  // Some arguments are converted or filled in on the way. TouTiaoInit gets the number 1234 and
  // sends the text "1234", and TDChargeRequest gets five arguments and sends six, with 0.0 before
  // the last.
  EXPECT_EQ(LastCall().args, row.args);
  EXPECT_EQ(LastCall().maps, row.maps);
}

// The row name becomes the end of the test name, so names must be unique and made of letters,
// digits or underscores, or GoogleTest rejects them.
INSTANTIATE_TEST_SUITE_P(Analytics, AnalyticsCallTest, testing::ValuesIn(kRows),
                         [](const auto& info) { return std::string(info.param.name); });

// Kept apart from AnalyticsCallTest because a parameterised fixture needs a row, which plain
// TEST_F tests do not have.
class AnalyticsTest : public platformtest::PlatformTest {
 protected:
  void SetUp() override { DefineSdk(); }
};

TEST_F(AnalyticsTest, CallsWithMapsShareOneJavaMapThatHoldsOnlyTheLatestEntries) {
  sdk().AdjustTrackEventMap("a", TextDictionary{{"x", "1"}, {"y", "2"}});
  sdk().TouTiaoTrackEvent("b", TextDictionary{{"z", "3"}});
  ASSERT_EQ(sim().calls().size(), 2u);
  // Argument 1 is the map in both signatures, after the event name. Equal references show that the
  // two SDK wrappers share one Java object.
  EXPECT_EQ(sim().calls()[0].args[1], sim().calls()[1].args[1]);
  // The first call put x and y into the shared map. They have to be gone before z goes in, or one
  // event would carry the entries of another.
  EXPECT_EQ(sim().calls()[1].maps, (Maps{{{"z", "3"}}}));
  EXPECT_EQ(sim().objectsMade(), 1);
}

TEST_F(AnalyticsTest, InputsThatSendNothing) {
  // The AdjustInit cases put a different bad number in each of the five positions, so the numbers
  // must be checked before the Java call is made. Likewise BuglyInit has to check the level before
  // it starts the reporter, and the level's case counts: "logerror" is refused although
  // "LogWarning" style names are accepted. A default-constructed TextDictionary stands for nil
  // here.
  const std::vector<std::pair<std::string, std::function<void()>>> cases = {
      {"nil segmentation", [&] { sdk().CountlyRecordEvent("k", 1, TextDictionary()); }},
      {"nil event map", [&] { sdk().AdjustTrackEventMap("k", TextDictionary()); }},
      {"nil purchase map", [&] { sdk().AdjustTrackPurchase("k", 1.0, "USD", TextDictionary()); }},
      {"nil TouTiao map", [&] { sdk().TouTiaoTrackEvent("k", TextDictionary()); }},
      {"secret 1.5", [&] { sdk().AdjustInit("t", 1.5, 1, 1, 1, 1, false); }},
      {"secret 1e20", [&] { sdk().AdjustInit("t", 1, 1e20, 1, 1, 1, false); }},
      {"secret 1e15", [&] { sdk().AdjustInit("t", 1, 1, 1e15, 1, 1, false); }},
      {"secret NaN", [&] { sdk().AdjustInit("t", 1, 1, 1, std::nan(""), 1, false); }},
      {"secret infinity", [&] { sdk().AdjustInit("t", 1, 1, 1, 1, std::numeric_limits<double>::infinity(), false); }},
      {"empty account", [&] { sdk().TDSetAccount("", "n", 1, "s"); }},
      {"empty charge order", [&] { sdk().TDChargeRequest("", "p", 1.0, "CNY", "c"); }},
      {"empty success order", [&] { sdk().TDChargeSuccess(""); }},
      {"empty crash app id", [&] { sdk().BuglyInit("", "LogError"); }},
      {"unknown level", [&] { sdk().BuglyInit("app", "Error"); }},
      {"level of other case", [&] { sdk().BuglyInit("app", "logerror"); }},
      {"empty crash user", [&] { sdk().BuglySetUserId(""); }},
      {"inert TouTiao config", [&] { sdk().TouTiaoSetConfigParam(true, true); }},
  };
  // The recorded calls are not cleared between cases, so after one leak the later cases fail too;
  // the first trace in the output names the case at fault.
  for (const auto& [name, call] : cases) {
    SCOPED_TRACE(name);
    call();
    EXPECT_TRUE(sim().calls().empty());
  }
  // Refused numbers and levels come back as log lines and not as exceptions, which is why the loop
  // above needs no try block. The line names the operation and quotes the value.
  EXPECT_TRUE(log_.Contains("GameSDK.AdjustInit failed: \"1.5\" is not a whole number"));
  EXPECT_TRUE(log_.Contains("GameSDK.BuglyInit failed: \"Error\" is no report level"));
}

TEST_F(AnalyticsTest, TheCrashReporterStartsWithItsHandlerAndLevel) {
  sdk().BuglyInit("app-1", "LogWarning");
  sdk().BuglySetUserId("player-9");
  // BuglyInit accounts for the first three calls, in this order, and BuglySetUserId for the
  // fourth.
  EXPECT_EQ(CalledMethods(), (std::vector<std::string>{"initCrashReport", "enableExceptionHandler",
                                                       "setAutoReportLogLevel", "setUserId"}));
  // Call 2 is setAutoReportLogLevel: the level name LogWarning travels as the int 3.
  EXPECT_EQ(sim().calls()[2].args, (Args{3}));
  EXPECT_EQ(sim().calls()[3].args, (Args{S("player-9")}));
}

TEST_F(AnalyticsTest, AttributionEventsWaitForTheStartButTheImeiChoiceDoesNot) {
  GameSDK::AppsFlyer_TrackEvent("level", "3");
  GameSDK::AppsFlyer_TrackRichEvent("pay", TextDictionary{{"sum", "6"}});
  GameSDK::AppsFlyer_SetCustomerUserId("u1");
  EXPECT_TRUE(sim().calls().empty()) << "not started yet";
  // The IMEI choice goes through before AppsFlyer_Init. Turning collection off with an IMEI at
  // hand makes two calls, the second handing over the IMEI.
  GameSDK::AppsFlyer_SetCollectIMEI(false, "860000000000001");
  EXPECT_EQ(CalledMethods(), (std::vector<std::string>{"setCollectIMEI", "setImeiData"}));
  sim().ClearCalls();
  // Neither of these sends setImeiData: the first leaves collection on, and the second has an
  // empty IMEI. Each still makes its setCollectIMEI call.
  GameSDK::AppsFlyer_SetCollectIMEI(true, "860000000000001");
  GameSDK::AppsFlyer_SetCollectIMEI(false, "");
  EXPECT_EQ(CalledMethods(), (std::vector<std::string>{"setCollectIMEI", "setCollectIMEI"}));

  GameSDK::AppsFlyer_Init("devkey", "com.quorvan.client", "");
  // Drops whatever the start itself sent, so that index 0 and 1 below are the two tracked events.
  sim().ClearCalls();
  GameSDK::AppsFlyer_TrackEvent("level", "3");
  GameSDK::AppsFlyer_TrackRichEvent("pay", TextDictionary{{"sum", "6"}, {"item", "gem"}});
  GameSDK::AppsFlyer_SetCustomerUserId("u1");
  // A nil map sends nothing even after the start, so these four operations leave three calls.
  GameSDK::AppsFlyer_TrackRichEvent("bad", TextDictionary());
  EXPECT_EQ(CalledMethods(), (std::vector<std::string>{"trackEvent", "trackEvent", "setCustomerUserId"}));
  // A plain event travels as a map too, with its text under the key "value"; a rich event sends
  // its own entries unchanged.
  EXPECT_EQ(sim().calls()[0].maps, (Maps{{{"value", "3"}}}));
  EXPECT_EQ(sim().calls()[1].maps, (Maps{{{"sum", "6"}, {"item", "gem"}}}));
}

TEST_F(AnalyticsTest, InertServicesTakeTheirArgumentsAndDoNothing) {
  GameSDK::Firebase_Init();
  // The arguments are extreme on purpose: a count beyond 32 bits together with a nil map must be
  // accepted without an error.
  GameSDK::Firebase_LogEvent("k", int64_t{1} << 40, TextDictionary(), 1.0);
  GameSDK::Firebase_LogPurchase("e", "p", 1.0);
  GameSDK::Firebase_LogCustom("n", kSegment);
  GameSDK::Heyzap_Init("pub", 1);
  // The listener fails the test if it is ever raised, so the ad operations below must not report
  // anything to it.
  GameSDK::Heyzap_SetDisplayListener([](const std::string&, const std::string&) { FAIL(); });
  GameSDK::Heyzap_SetNetworkListener(nullptr);
  GameSDK::Heyzap_FetchAds();
  GameSDK::Heyzap_RewardedVideo();
  GameSDK::Heyzap_TestAds();
  sdk().HelpShift_Init("key", "domain", "app");
  sdk().HelpShift_ShowFAQs(TextDictionary());
  sdk().HelpShift_ShowConversation(kSegment);
  // Two frames give work that was put off a chance to show up before the calls are checked.
  Frames(2);
  EXPECT_TRUE(sim().calls().empty());
}

// The conversion goes by how a number is written in the general format: plain digits with an
// optional minus sign pass, while a fraction, an exponent or a word is refused.
TEST(NumberTextTest, WholeNumbersOnlyAsTheGeneralFormatWritesThem) {
  EXPECT_EQ(qv::LongFromNumberText(0), 0);
  EXPECT_EQ(qv::LongFromNumberText(-42), -42);
  // Fifteen digits are the longest accepted form. One more, 1e15, is written with an exponent and
  // is therefore refused below, although it is a whole number that a long could hold.
  EXPECT_EQ(qv::LongFromNumberText(999999999999999.0), 999999999999999);
  // The value is streamed into the message because the loop gives no other hint of which number
  // was let through.
  for (double bad : {0.5, -1.25, 1e15, -1e16, std::nan(""), std::numeric_limits<double>::infinity()})
    EXPECT_THROW(qv::LongFromNumberText(bad), std::invalid_argument) << bad;
}

}  // namespace
