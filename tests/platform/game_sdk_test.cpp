#include "platform/game_sdk.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/android/android_simulator.h"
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
  void ScriptDeviceId(const std::string& id) {
    sim().SetStaticResult(AndroidCustomer::ANDROID_UTILS_CLASS_NAME, "getDeviceID", "()Ljava/lang/String;", id);
  }
  void ScriptAttribution() {
    sim().SetStaticResult(AttributionSdk::ANDROID_CLASS_NAME, "init",
                          "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V", JavaValue());
    sim().SetStaticResult(AttributionSdk::ANDROID_CLASS_NAME, "start", "()V", JavaValue());
  }
  std::vector<std::string> CalledMethods() {
    std::vector<std::string> out;
    for (const auto& call : sim().calls()) out.push_back(call.method);
    return out;
  }
};

TEST_F(GameSDKTest, TheInstanceLivesOnAKeptObjectNamedAndTaggedGameSDK) {
  GameSDK* sdk = GameSDK::INSTANCE();
  ASSERT_NE(sdk, nullptr);
  EXPECT_EQ(GameSDK::INSTANCE(), sdk);
  EXPECT_EQ(sdk->gameObject()->name(), "GameSDK");
  EXPECT_EQ(sdk->gameObject()->tag(), "GameSDK");
  EXPECT_EQ(sdk->gameObject()->scene().name(), "DontDestroyOnLoad");
}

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
  EXPECT_EQ(sim().classLookups(), 2) << "the handle, once made, is kept";

  sim().SetStaticThrows(AndroidCustomer::ANDROID_UTILS_CLASS_NAME, "getDeviceID", "()Ljava/lang/String;",
                        "java.lang.SecurityException", "READ_PHONE_STATE");
  EXPECT_EQ(GameSDK::INSTANCE()->GetDeviceID(), "") << "an exception raised in Java is swallowed";
}

TEST_F(GameSDKTest, AndroidCustomerItselfLetsFailuresThrough) {
  EXPECT_THROW(AndroidCustomer::INSTANCE().GetDeviceID(), engine::AndroidJavaException);
  EXPECT_EQ(&AndroidCustomer::INSTANCE(), &AndroidCustomer::INSTANCE());
}

TEST_F(GameSDKTest, AttributionStartsOnceWithThePlatformObjectAsReceiver) {
  ScriptAttribution();
  GameSDK::AppsFlyer_Init("devkey1234567890abcdef", "com.quorvan.client", "project-7");
  EXPECT_EQ(CalledMethods(), (std::vector<std::string>{"init", "start"}));
  EXPECT_EQ(sim().calls()[0].args, (std::vector<JavaValue>{"devkey1234567890abcdef", "com.quorvan.client", "GameSDK"}));
  EXPECT_NE(engine().FindWithTag("GameSDK"), nullptr);

  GameSDK::AppsFlyer_Init("other", "other", "other");
  EXPECT_EQ(sim().calls().size(), 2u) << "a second call does nothing";
}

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
  EXPECT_EQ(sim().classLookups(), 0);
}

}  // namespace
