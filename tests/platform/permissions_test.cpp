// Runtime permissions, local notifications and remote configuration.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/android/java_value.h"
#include "platform/android_customer.h"
#include "platform/game_sdk.h"
#include "platform/local_notify.h"
#include "platform_fixture.h"

namespace {

using engine::AndroidJavaException;
using engine::JavaValue;
using qv::AndroidCustomer;
using qv::GameSDK;

constexpr const char* kPermission = AndroidCustomer::ANDROID_PERMISSION_CLASS_NAME;
constexpr const char* kNotify = AndroidCustomer::ANDROID_LOCALNOTIFY_CLASS_NAME;
constexpr const char* kRequestSignature = "(Ljava/lang/String;I)Z";
constexpr const char* kCamera = "android.permission.CAMERA";

class PermissionTest : public platformtest::PlatformTest {
 protected:
  // "requestPermission" answers `granted` (true: granted already).
  void RequestAnswers(bool granted) {
    // The answer is bound to class, method and signature together, so kRequestSignature has to
    // match the call that GameSDK makes.
    sim().SetStaticResult(kPermission, "requestPermission", kRequestSignature, granted);
  }
  // Answer only queues the message; the frame after it hands it to GameSDK, so the callbacks have
  // run when this returns.
  void Deliver(const std::string& text) {
    Answer("OnPermissionRequest", text);
    Frames(1);
  }
  // Picks the ids out of the calls recorded since the last ClearCalls, in call order. The method
  // name is matched exactly as spelled here, and at(0) throws if such a call had no argument.
  std::vector<int32_t> CancelledIds() {
    std::vector<int32_t> ids;
    for (const auto& call : sim().calls())
      if (call.method == "cancleNotification") ids.push_back(call.args.at(0).AsInt());
    return ids;
  }
};

TEST_F(PermissionTest, ACheckThatFailedIsNoGrant) {
  // No SDK class is defined yet, so the Java call fails; the failure is logged and read as false
  // instead of being thrown.
  EXPECT_FALSE(sdk().CheckPermission(kCamera));
  EXPECT_TRUE(log_.Contains("GameSDK.CheckPermission failed"));
  sim().SetStaticResult(kPermission, "checkPermission", "(Ljava/lang/String;)Z", true);
  EXPECT_TRUE(sdk().CheckPermission(kCamera));
  EXPECT_EQ(LastCall().args, (std::vector<JavaValue>{std::string(kCamera)}));
}

TEST_F(PermissionTest, AGrantedPermissionAnswersAtOnceAndLeavesNothingWaiting) {
  RequestAnswers(true);
  EXPECT_TRUE(sdk().RequestPermission(kCamera, 7, recorder.IntBool("done")));
  // The callback ran inside RequestPermission, before any frame, and the return value says the
  // same: granted already.
  EXPECT_EQ(recorder.Take(), (std::vector<std::string>{"done(7,true)"}));
  Deliver("7|" + std::string(kCamera) + "|1");
  EXPECT_TRUE(recorder.got().empty()) << "nothing waited for code 7";
}

TEST_F(PermissionTest, AskedPermissionsAreAnsweredOnceByTheirCode) {
  RequestAnswers(false);
  EXPECT_FALSE(sdk().RequestPermission(kCamera, 7, recorder.IntBool("camera")));
  // Two codes wait side by side. The answers below come in the opposite order, which shows that
  // they are matched by code and not by age.
  EXPECT_FALSE(sdk().RequestPermission("android.permission.RECORD_AUDIO", 8, recorder.IntBool("audio")));
  EXPECT_TRUE(recorder.got().empty());
  Deliver("8|android.permission.RECORD_AUDIO|0");
  Deliver("7|android.permission.CAMERA|1");
  Deliver("7|android.permission.CAMERA|1");  // a second answer: nobody waits any more
  EXPECT_EQ(recorder.Take(), (std::vector<std::string>{"audio(8,false)", "camera(7,true)"}));
}

TEST_F(PermissionTest, MalformedAnswersChangeNothing) {
  RequestAnswers(false);
  sdk().RequestPermission(kCamera, 7, recorder.IntBool("camera"));
  // An answer needs exactly three fields and a code of plain digits that fits an int32_t. Two or
  // four fields, letters, an empty code, a fraction, a sign, a leading space and an overflow are
  // each dropped, and the request for code 7 goes on waiting.
  for (const char* text : {"7|x", "7|x|1|y", "a|x|1", "|x|1", "7.0|x|1", "+7|x|1", " 7|x|1", "99999999999|x|1", ""})
    Deliver(text);
  EXPECT_TRUE(recorder.got().empty());
  // Three fields and a valid code make this an answer. A last field other than "1" means refused,
  // and the name "x" is not compared with the one requested.
  Deliver("7|x|yes");
  EXPECT_EQ(recorder.Take(), (std::vector<std::string>{"camera(7,false)"})) << "the request still waited";
}

TEST_F(PermissionTest, AFailedRequestIsAnsweredRefusedAndLeavesNothingWaiting) {
  // With no class to call, the request is answered as refused within the call. The entry for code
  // 7 is removed too, or the late grant below would call the callback a second time.
  EXPECT_FALSE(sdk().RequestPermission(kCamera, 7, recorder.IntBool("camera")));
  EXPECT_EQ(recorder.Take(), (std::vector<std::string>{"camera(7,false)"}));
  EXPECT_TRUE(log_.Contains("GameSDK.RequestPermission failed: java.lang.ClassNotFoundException"));
  Deliver("7|android.permission.CAMERA|1");
  EXPECT_TRUE(recorder.got().empty());
}

TEST_F(PermissionTest, ASecondRequestOfAWaitingCodeTakesItsPlaceAndIsAsked) {
  RequestAnswers(false);
  sdk().RequestPermission(kCamera, 7, recorder.IntBool("first"));
  // Waiting requests are kept by code, so "second" replaces "first", whose callback is dropped
  // without an answer.
  EXPECT_FALSE(sdk().RequestPermission(kCamera, 7, recorder.IntBool("second")));
  EXPECT_EQ(sim().calls().size(), 2u) << "the second request asks the player too";
  EXPECT_TRUE(recorder.got().empty()) << "and is not granted without asking";
  Deliver("7|android.permission.CAMERA|1");
  EXPECT_EQ(recorder.Take(), (std::vector<std::string>{"second(7,true)"}));
}

TEST_F(PermissionTest, RequestingSeveralPermissionsDoesNothing) {
  // The classes exist here so that a call to Android would be recorded; without them an empty list
  // of calls would prove less.
  DefineSdk();
  sdk().RequestPermissions({kCamera}, [](const std::vector<int32_t>&, const std::vector<bool>&) { FAIL(); });
  Frames(1);
  EXPECT_TRUE(sim().calls().empty());
}

TEST_F(PermissionTest, NotificationsPassIdContentAndDelayAndClearTheGameIdsFrom1000) {
  DefineSdk();
  // The count gives the range of ids to clear, starting at 1000: 2 means 1000 and 1001. It is set
  // before the first notification call because that call creates the backend, which does the
  // clearing.
  GameSDK::set_notifyEventCount(2);
  sdk().RegisterLocalNotify(1005, "title", "Your crops are ready", 3600, true);
  EXPECT_EQ(CancelledIds(), (std::vector<int32_t>{1000, 1001})) << "the first use clears the game's ids";
  EXPECT_EQ(LastCall().method, "addNotification");
  // Only the id, the content and the delay go to Android; the title and the last flag are not
  // among the arguments.
  EXPECT_EQ(LastCall().args, (std::vector<JavaValue>{1005, std::string("Your crops are ready"), 3600}));
  EXPECT_TRUE(log_.Contains("classLocalNotify CallStatic addNotification1005Your crops are ready3600"));

  sim().ClearCalls();
  sdk().ClearAllLocalNotifies(3);
  EXPECT_EQ(CancelledIds(), (std::vector<int32_t>{1000, 1001, 1002}));
  // The count passed to ClearAllLocalNotifies is also stored, replacing the 2 set above.
  EXPECT_EQ(GameSDK::notifyEventCount(), 3);
  sim().ClearCalls();
  // A count of zero cancels nothing, so the single id found below comes from
  // UnregisterLocalNotify.
  sdk().ClearAllLocalNotifies(0);
  sdk().UnregisterLocalNotify(1005);
  EXPECT_EQ(CancelledIds(), (std::vector<int32_t>{1005}));
}

TEST_F(PermissionTest, NotificationFailuresReachTheCallerAndABackendThatFailedIsMadeAgain) {
  // A count of 1 makes the new backend cancel id 1000 at once. The class does not exist yet, so
  // creation itself throws, and no half-made backend may be kept for the next call.
  GameSDK::set_notifyEventCount(1);
  EXPECT_THROW(sdk().UnregisterLocalNotify(1), AndroidJavaException) << "clearing at creation failed";
  DefineSdk();
  sdk().UnregisterLocalNotify(1);
  EXPECT_EQ(CancelledIds(), (std::vector<int32_t>{1000, 1})) << "a new backend, clearing first";
  sim().SetStaticThrows(kNotify, "cancleNotification", "(I)V", "java.lang.IllegalStateException", "busy");
  EXPECT_THROW(sdk().ClearAllLocalNotifies(2), AndroidJavaException);
}

TEST_F(PermissionTest, RemoteConfigurationFetchesAndReadsWithFallbacks) {
  // Before the classes exist the reads fall back to an empty string and false, with no exception.
  EXPECT_EQ(sdk().GetFirebaseRemoteConfigString("motd"), "");
  EXPECT_FALSE(sdk().GetFirebaseRemoteConfigBool("event"));
  DefineSdk();
  // The simulated fetch returns nothing itself but posts "fetched" to GameSDK, so the callback
  // gets its text through the message queue in the next frame.
  sim().SetStaticAnswer(AndroidCustomer::ANDROID_FIREBASE_CLASS_NAME, "fetchRemoteConfig", "(Ljava/lang/String;)V",
                        JavaValue(), {{"GameSDK", "OnFirebaseRemoteConfigResult", "fetched"}});
  sim().SetStaticResult(AndroidCustomer::ANDROID_FIREBASE_CLASS_NAME, "getRemoteConfigString",
                        "(Ljava/lang/String;)Ljava/lang/String;", "hello");
  sim().SetStaticResult(AndroidCustomer::ANDROID_FIREBASE_CLASS_NAME, "getRemoteConfigBool", "(Ljava/lang/String;)Z",
                        true);
  sdk().FetchFirebaseRemoteConfig("{\"motd\":\"hi\"}", recorder.Text("config"));
  Frames(1);
  EXPECT_EQ(recorder.Take(), (std::vector<std::string>{"config(fetched)"}));
  EXPECT_EQ(sdk().GetFirebaseRemoteConfigString("motd"), "hello");
  EXPECT_TRUE(sdk().GetFirebaseRemoteConfigBool("event"));
}

}  // namespace
