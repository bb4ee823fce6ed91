/*
 * Checks the platform layer against a simulated Android side, where a test scripts what a static
 * Java method returns or throws and then reads back the calls that arrived. A call goes from
 * GameSDK through a class handle kept by AndroidCustomer to the simulator; a failure on that way
 * leaves AndroidCustomer as an exception, and GameSDK turns it into a fallback value or a log
 * line. Scripts, recorded calls and the count of class look-ups add up within a test, so the order
 * of its steps matters. The remaining tests cover the object that carries the SDK, its login state
 * and the names under which it accepts platform messages.
 */
#include "platform/game_sdk.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <set>

#include "boot/settings/game_build_setting.h"
#include "engine/android/android_simulator.h"
#include "engine/android/platform_messages.h"
#include "engine/core/engine.h"
#include "platform/android_customer.h"
#include "platform/attribution_sdk.h"
#include "support/engine_test.h"

namespace {

using engine::AndroidSimulator;
using engine::JavaValue;
using qv::AndroidCustomer;
using qv::AttributionSdk;
using qv::GameSDK;

class GameSDKTest : public qvtest::EngineTest {
 protected:
  AndroidSimulator& sim() { return AndroidSimulator::Current(); }
  // Scripting a result also makes the class known, so a look-up that failed before succeeds
  // afterwards.
  void ScriptDeviceId(const std::string& id) {
    sim().SetStaticResult(AndroidCustomer::ANDROID_UTILS_CLASS_NAME, "getDeviceID", "()Ljava/lang/String;", id);
  }
  // Both steps of the start return normally; the empty JavaValue stands for a void result. Calling
  // it again replaces an exception scripted for one of them.
  void ScriptAttribution() {
    sim().SetStaticResult(AttributionSdk::ANDROID_CLASS_NAME, "init",
                          "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V", JavaValue());
    sim().SetStaticResult(AttributionSdk::ANDROID_CLASS_NAME, "start", "()V", JavaValue());
  }
  // The method names in the order of the calls, including calls that ended in a scripted
  // exception.
  std::vector<std::string> CalledMethods() {
    std::vector<std::string> out;
    for (const auto& call : sim().calls()) out.push_back(call.method);
    return out;
  }
};

// The name matters beyond this test: platform messages are addressed to "GameSDK", and the
// attribution start passes the same name to Java as its receiver.
TEST_F(GameSDKTest, TheInstanceLivesOnAKeptObjectNamedAndTaggedGameSDK) {
  GameSDK* sdk = GameSDK::INSTANCE();
  ASSERT_NE(sdk, nullptr);
  EXPECT_EQ(GameSDK::INSTANCE(), sdk);
  EXPECT_EQ(sdk->gameObject()->name(), "GameSDK");
  EXPECT_EQ(sdk->gameObject()->tag(), "GameSDK");
  EXPECT_EQ(sdk->gameObject()->scene().name(), "DontDestroyOnLoad");
}

// The object has to be there before the first INSTANCE(), which finds it by its tag. It keeps its
// own name and is moved to the kept scene.
TEST_F(GameSDKTest, ADesignerPlacedTaggedObjectGetsTheComponent) {
  engine::GameObject* placed = engine().CreateGameObject("PlatformRoot");
  placed->set_tag("GameSDK");
  GameSDK* sdk = GameSDK::INSTANCE();
  EXPECT_EQ(sdk->gameObject(), placed);
  EXPECT_EQ(placed->scene().name(), "DontDestroyOnLoad");
  EXPECT_EQ(GameSDK::INSTANCE(), sdk);
}

TEST_F(GameSDKTest, DeviceIdComesFromTheUtilityClassOrIsEmpty) {
  EXPECT_EQ(GameSDK::INSTANCE()->GetDeviceID(), "") << "the Android class is missing";
  ScriptDeviceId("android-1234");
  EXPECT_EQ(GameSDK::INSTANCE()->GetDeviceID(), "android-1234") << "a failed look-up is tried again";
  EXPECT_EQ(GameSDK::INSTANCE()->GetDeviceID(), "android-1234");
  // The first query failed its look-up, the second made the handle and the third reused it: two
  // look-ups for three queries.
  EXPECT_EQ(sim().classLookups(), 2) << "the handle, once made, is kept";

  sim().SetStaticThrows(AndroidCustomer::ANDROID_UTILS_CLASS_NAME, "getDeviceID", "()Ljava/lang/String;",
                        "java.lang.SecurityException", "READ_PHONE_STATE");
  EXPECT_EQ(GameSDK::INSTANCE()->GetDeviceID(), "") << "an exception raised in Java is swallowed";
}

// Nothing is scripted here, so the look-up of the class fails. The catching is done in GameSDK,
// and code that uses AndroidCustomer directly has to handle the exception itself.
TEST_F(GameSDKTest, AndroidCustomerItselfLetsFailuresThrough) {
  EXPECT_THROW(AndroidCustomer::INSTANCE().GetDeviceID(), engine::AndroidJavaException);
  EXPECT_EQ(&AndroidCustomer::INSTANCE(), &AndroidCustomer::INSTANCE());
}

TEST_F(GameSDKTest, AttributionStartsOnceWithThePlatformObjectAsReceiver) {
  ScriptAttribution();
  GameSDK::AppsFlyer_Init("devkey1234567890abcdef", "com.quorvan.client", "project-7");
  EXPECT_EQ(CalledMethods(), (std::vector<std::string>{"init", "start"}));
  // The third argument is the object's name and not the "project-7" that was passed in.
  EXPECT_EQ(sim().calls()[0].args, (std::vector<JavaValue>{"devkey1234567890abcdef", "com.quorvan.client", "GameSDK"}));
  // The test never asks for INSTANCE(), so the start itself must have created the object that is
  // to receive the answers.
  EXPECT_NE(engine().FindWithTag("GameSDK"), nullptr);

  GameSDK::AppsFlyer_Init("other", "other", "other");
  EXPECT_EQ(sim().calls().size(), 2u) << "a second call does nothing";
}

// The start counts as done only once both steps have returned. After the exception in "start" the
// next attempt begins again with "init", which makes four calls, and the third attempt adds none.
TEST_F(GameSDKTest, AFailedAttributionStartIsTriedAgain) {
  ScriptAttribution();
  sim().SetStaticThrows(AttributionSdk::ANDROID_CLASS_NAME, "start", "()V", "java.lang.IllegalStateException", "x");
  GameSDK::AppsFlyer_Init("k", "a", "");
  EXPECT_EQ(CalledMethods(), (std::vector<std::string>{"init", "start"}));
  ScriptAttribution();
  GameSDK::AppsFlyer_Init("k", "a", "");
  EXPECT_EQ(CalledMethods(), (std::vector<std::string>{"init", "start", "init", "start"}));
  GameSDK::AppsFlyer_Init("k", "a", "");
  EXPECT_EQ(sim().calls().size(), 4u);
}

TEST_F(GameSDKTest, LaunchStepsAndExceptionLogsDoNothing) {
  GameSDK::Firebase_LogLaunch(101);
  GameSDK::Firebase_LogLaunch(108);
  GameSDK::Firebase_LogSDKException("any");
  EXPECT_TRUE(sim().calls().empty());
  // Not even a class handle is requested, so these functions work without any Android class being
  // defined.
  EXPECT_EQ(sim().classLookups(), 0);
}

TEST_F(GameSDKTest, DeviceQueriesAnswerTheirFallbacksWhenTheCallFails) {
  GameSDK* sdk = GameSDK::INSTANCE();
  EXPECT_EQ(sdk->GetCountryCode(), "CN");
  EXPECT_EQ(sdk->GetNetOperatorName(), "");
  sdk->ShowMessageOK("t", "m", "ok");
  sdk->AndroidStartActivity("market://x", true);
  EXPECT_TRUE(
      log_.Contains("[QVDebug] GameSDK.GetCountryCode failed: java.lang.ClassNotFoundException: "
                    "com.quorvan.ovx.utils.AndroidUtils"));
  EXPECT_TRUE(log_.Contains("GameSDK.AndroidStartActivity failed"));

  const char* utils = AndroidCustomer::ANDROID_UTILS_CLASS_NAME;
  sim().SetStaticResult(utils, "getCountryCode", "()Ljava/lang/String;", "DE");
  sim().SetStaticResult(utils, "getNetOperator", "()Ljava/lang/String;", "Carrier");
  sim().SetStaticResult(utils, "showMessageOK", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
                        JavaValue());
  sim().SetStaticResult(utils, "startActivity", "(Ljava/lang/String;Z)Z", false);
  EXPECT_EQ(sdk->GetCountryCode(), "DE");
  EXPECT_EQ(sdk->GetNetOperatorName(), "Carrier");
  sdk->ShowMessageOK("t", "m", "ok");
  sdk->AndroidStartActivity("market://x", true);
  // Only the second round is listed. The four calls of the first round failed on the class look-up
  // and never reached a method.
  EXPECT_EQ(CalledMethods(),
            (std::vector<std::string>{"getCountryCode", "getNetOperator", "showMessageOK", "startActivity"}));
  EXPECT_EQ(sim().calls().back().args, (std::vector<JavaValue>{"market://x", true}));
}

// Java methods are looked up by name and signature together, so a getCountryCode that returns an
// int is not the one asked for. The class is defined first to make the failure come from the
// method and not from the class.
TEST_F(GameSDKTest, AMissingMethodOrOneOfAnotherSignatureIsAFailedCall) {
  const char* utils = AndroidCustomer::ANDROID_UTILS_CLASS_NAME;
  sim().DefineClass(utils);
  sim().SetStaticResult(utils, "getCountryCode", "()I", int32_t{49});
  EXPECT_EQ(GameSDK::INSTANCE()->GetDeviceID(), "");
  EXPECT_EQ(GameSDK::INSTANCE()->GetCountryCode(), "CN");
  EXPECT_TRUE(log_.Contains("GameSDK.GetDeviceID failed: java.lang.NoSuchMethodError"));
  EXPECT_TRUE(log_.Contains("GameSDK.GetCountryCode failed: java.lang.NoSuchMethodError"));
}

TEST_F(GameSDKTest, TheChatGroupLinkTakesOnlyAGroupKeyAndElseTheDefaultGroup) {
  // The inner address is the value of the outer "url" parameter and is therefore percent-encoded:
  // %26 is its "&" and %3D its "=". The group key is appended at the very end.
  const std::string prefix = "mqqopensdkapi://bizAgent/qm/qr?url=http%3A%2F%2F" +
                             qv::GameBuildSetting::chatGroupHost() +
                             "%2Fcgi-bin%2Fqm%2Fqr%3Ffrom%3Dapp%26p%3Dandroid%26k%3D";
  const std::string fallback = prefix + qv::GameBuildSetting::chatGroupKey();
  EXPECT_EQ(GameSDK::QQGroupLink("Ab_9"), prefix + "Ab_9") << "a key goes in unencoded";
  // A plain "&" would end the outer parameter, and "%26" would turn into one when the inner
  // address is decoded, so a key with either is replaced by the default as a whole and not
  // repaired.
  for (const char* bad : {"", "a&k=evil", "a%26k", "a b", "a/b", "ä"})
    EXPECT_EQ(GameSDK::QQGroupLink(bad), fallback) << bad;

  sim().SetStaticResult(AndroidCustomer::ANDROID_UTILS_CLASS_NAME, "startActivity", "(Ljava/lang/String;Z)Z", true);
  GameSDK::INSTANCE()->OpenAndroidQQGroup("x&p=1");
  EXPECT_EQ(sim().calls().back().args, (std::vector<JavaValue>{fallback, false}));
}

TEST_F(GameSDKTest, TheLoginStateIsFalseAndEmptyAtFirstAndScriptsMaySetIt) {
  GameSDK* sdk = GameSDK::INSTANCE();
  EXPECT_FALSE(sdk->IsSDKLogin());
  EXPECT_EQ(sdk->GetSDKLoginResponse(), "");
  sdk->SetSDKLoginState(true, "answer");
  EXPECT_TRUE(sdk->isSDKLogin());
  EXPECT_EQ(sdk->sdkLoginResponse(), "answer");
  // The accessors in both spellings work on the same state: what one pair writes, the other reads.
  sdk->set_isSDKLogin(false);
  sdk->set_sdkLoginResponse("other");
  EXPECT_FALSE(sdk->IsSDKLogin());
  EXPECT_EQ(sdk->GetSDKLoginResponse(), "other");
}

TEST_F(GameSDKTest, ReceiversAreTheOnNamesOfTheTableAndNothingElse) {
  std::set<std::string_view> names;
  for (size_t i = 0; i < GameSDK::kReceiverCount; ++i) {
    const std::string_view name = GameSDK::ReceiverName(i);
    EXPECT_TRUE(engine::PlatformMessages::IsReceiverName(name)) << name;
    names.insert(name);
  }
  EXPECT_EQ(names.size(), GameSDK::kReceiverCount) << "no name twice";

  GameSDK* sdk = GameSDK::INSTANCE();
  // A known name is accepted even though no callback is stored for it.
  EXPECT_TRUE(sdk->ReceivePlatformMessage("OnOppoExit", ""));
  // The match is exact: a different first letter, an added "X" or the name of an ordinary method
  // is refused.
  for (const char* other : {"GetDeviceID", "OnUnknown", "onYiJieLogout", "OnYiJieLogoutX", "Awake"})
    EXPECT_FALSE(sdk->ReceivePlatformMessage(other, "x")) << other;

  // The two messages are stopped at different places. The first name lacks the "On" and is refused
  // as a receiver name; the second has the right form, but GameSDK has no such receiver. The login
  // state stays false in both cases.
  engine::PlatformMessages::Current().Send("GameSDK", "SetSDKLoginState", "x");
  engine::PlatformMessages::Current().Send("GameSDK", "OnSetSDKLoginState", "x");
  Frames(1);
  EXPECT_FALSE(sdk->IsSDKLogin());
  EXPECT_TRUE(log_.Contains("'SetSDKLoginState' is not a receiver name"));
  EXPECT_TRUE(log_.Contains("GameSDK refused: it has no receiver OnSetSDKLoginState"));
}

TEST_F(GameSDKTest, ClassHandlesAreKeptOnceMadeAndAFailedLookUpIsTriedAgain) {
  AndroidCustomer& bridge = AndroidCustomer::INSTANCE();
  EXPECT_THROW(bridge.Class(qv::SdkClass::YiJie), engine::AndroidJavaException);
  EXPECT_THROW(bridge.Class(qv::SdkClass::YiJie), engine::AndroidJavaException);
  // Each failed attempt looks the class up anew. The third look-up succeeds, and the request after
  // it returns the same handle without a fourth.
  EXPECT_EQ(sim().classLookups(), 2);
  sim().DefineLenientClass(AndroidCustomer::ANDROID_YIJIE_CLASS_NAME);
  const engine::AndroidJavaClass* first = &bridge.Class(qv::SdkClass::YiJie);
  EXPECT_EQ(&bridge.Class(qv::SdkClass::YiJie), first);
  EXPECT_EQ(sim().classLookups(), 3);
  EXPECT_THROW(bridge.DictionaryToMap(qv::TextDictionary()), std::invalid_argument) << "a nil table has no map";
}

}  // namespace
