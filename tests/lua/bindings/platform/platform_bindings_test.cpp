// The script interface of the platform bridge: its size, and scripts calling the SDK object
// with Lua functions as callbacks while the simulated SDK answers.
#include "lua/bindings/platform/platform_bindings.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/android/android_simulator.h"
#include "engine/android/platform_messages.h"
#include "engine/luart/lua_class.h"
#include "lua/bindings/engine/engine_bindings.h"
#include "platform/android_customer.h"
#include "platform/fb_manager.h"
#include "platform/game_sdk.h"
#include "platform/quick_sdk.h"
#include "support/lua_fixture.h"
#include "support/lua_surface.h"

namespace {

using luatest::Surface;
using luatest::SurfaceOf;
using qv::AndroidCustomer;
using qv::GameSDK;

// Plays both ends of the platform bridge. A script call on sdk ends up in sim().calls(), where
// tests read the method, signature and maps; an answer goes the other way, from Answer through the
// platform messages into the Lua callback, which stores it with record for Got to join.
class PlatformBindingsTest : public luatest::LuaTest {
 protected:
  PlatformBindingsTest() {
    engine::LuaEnvironmentOptions options;
    options.registrars = {&qv::Lua_Object::reg,
                          &qv::Lua_Component::reg,
                          &qv::Lua_Behaviour::reg,
                          &qv::Lua_GameObject::reg,
                          &qv::Lua_FBManager::reg,
                          &qv::Lua_GameSDK::reg,
                          &qv::Lua_GameSDK_RoutGroupInfo::reg};
    Start(options);
    // The simulated classes are defined before the script first touches GameSDK.INSTANCE, so calls
    // made through it find their Java side.
    for (size_t i = 0; i < qv::kSdkClassCount; ++i)
      sim().DefineLenientClass(AndroidCustomer::ClassName(static_cast<qv::SdkClass>(i)));
    // record joins its arguments with table.concat, which accepts only strings and numbers.
    // Callbacks must therefore pass booleans through tostring.
    Run("sdk = GameSDK.INSTANCE; got = {}; function record(...) got[#got + 1] = table.concat({...}, ',') end");
  }
  engine::AndroidSimulator& sim() { return engine::AndroidSimulator::Current(); }
  // Sends the message to the receiver method by name, then runs a frame so that the callback has
  // run when the test reads Got().
  void Answer(const std::string& receiver, const std::string& text) {
    engine::PlatformMessages::Current().Send("GameSDK", receiver, text);
    Frames(1);
  }
  std::string Got() { return Eval("table.concat(got, ' | ')"); }
};

TEST_F(PlatformBindingsTest, TheBoundInterfacesHaveTheirSizes) {
  // The sizes are compared exactly, so adding or removing a bound member means changing these
  // numbers too.
  EXPECT_EQ(SurfaceOf<GameSDK>(L()), (Surface{17, 204, 4, 4}));
  EXPECT_EQ(SurfaceOf<qv::FBManager>(L()), (Surface{0, 7, 4, 3}));
}

TEST_F(PlatformBindingsTest, ScriptCallbacksGetTheChannelsAnswersAndTheLoginState) {
  ASSERT_TRUE(Run("sdk:YJLogin('p', function(ok, text) record('login', tostring(ok), text) end, nil)"));
  EXPECT_EQ(sim().calls().back().method, "login");
  Answer("OnYiJieLoginSuccess", "tok");
  // One answer has three effects: the callback runs, the login state turns true and the text is
  // kept as the login response.
  EXPECT_EQ(Got(), "login,true,tok");
  EXPECT_EQ(Eval("sdk:IsSDKLogin()"), "true");
  EXPECT_EQ(Eval("sdk.sdkLoginResponse"), "tok");
  // Here the receivers are called straight from the script, without a message. The callback given
  // to YJLogin is still in place after its first answer, so it also reports the failure.
  ASSERT_TRUE(
      Run("sdk.isSDKLogin = false; sdk:OnYiJieLoginFailed('no'); sdk:OppoExit(function() record('exit') end)"
          "; sdk:OnOppoExit()"));
  EXPECT_EQ(Got(), "login,true,tok | login,false,no | exit");
  EXPECT_EQ(Eval("sdk:GetSDKLoginResponse()"), "no");
}

TEST_F(PlatformBindingsTest, OverloadsAreChosenByTheArguments) {
  ASSERT_TRUE(
      Run("sdk:CountlyRecordEvent('a', 1); sdk:CountlyRecordEvent('b', 2, 3.5)\n"
          "sdk:CountlyRecordEvent('c', 3, {level = 4}); sdk:CountlyRecordEvent('d', 4, {x = 'y'}, 1.5)\n"
          "sdk:UCPay('{}'); sdk:UCPay('{}', function(ok, text) record('uc', tostring(ok), text) end)"));
  std::vector<std::string> signatures;
  for (const auto& call : sim().calls()) signatures.push_back(call.signature);
  // Each argument shape picks its own Java signature: a third number adds D, a table becomes a
  // HashMap. Both UCPay forms share one signature, because the callback stays on this side and is
  // never sent to Java.
  EXPECT_EQ(signatures,
            (std::vector<std::string>{
                "(Ljava/lang/String;I)V", "(Ljava/lang/String;ID)V", "(Ljava/lang/String;Ljava/util/HashMap;I)V",
                "(Ljava/lang/String;Ljava/util/HashMap;ID)V", "(Ljava/lang/String;)V", "(Ljava/lang/String;)V"}));
  // Map values cross as text, so the number 4 arrives as "4".
  EXPECT_EQ(sim().calls()[2].maps, (std::vector<engine::AndroidSimulator::MapEntries>{{{"level", "4"}}}));
  Answer("OnUCPaySuccess", "paid");
  EXPECT_EQ(Got(), "uc,true,paid");
}

TEST_F(PlatformBindingsTest, TablesThatAreNoTextMapsFailInsideTheOperation) {
  ASSERT_TRUE(
      Run("sdk:AdjustTrackEventMap('k', {nested = {}}); sdk:AdjustTrackEventMap('k', nil)\n"
          "sdk:TouTiaoTrackEvent('k', {[true] = 'x'}); sdk:AdjustTrackEventMap('k', {1, 2})"));
  // A nested table, nil and a boolean key each stop the conversion before anything reaches Java,
  // yet raise nothing in the script, so Run still succeeds.
  ASSERT_EQ(sim().calls().size(), 1u) << "only the array of numbers converts";
  // Array positions become the keys: {1, 2} turns into "1" = "1" and "2" = "2".
  EXPECT_EQ(sim().calls()[0].maps, (std::vector<engine::AndroidSimulator::MapEntries>{{{"1", "1"}, {"2", "2"}}}));
  // The nested table and the nil each log one failure. The boolean key failed under
  // TouTiaoTrackEvent, so it is not in this count.
  EXPECT_EQ(log_.Count("GameSDK.AdjustTrackEventMap failed"), 2);
}

TEST_F(PlatformBindingsTest, TheRaceAnswersScriptsWithArrays) {
  ASSERT_TRUE(
      Run("sdk:FindBestRout({'a', 'b'}, nil, {0, 0}, 1, 3, 1000, -1, function(rout, index, time, urls, times)"
          " record(rout, index, time, table.concat(urls, ';'), table.concat(times, ';')) end)"));
  Answer("OnAndroidPingCallBack", R"({"Url":"b","PingTime":"12"})");
  Answer("OnAndroidPingCallBack", R"({"Url":"a","PingTime":"-1"})");
  Frames(2, 0.1);
  // b wins with 12 at zero-based index 1. The two lists keep the order of the call, a then b,
  // although b answered first, and a's -1 stays in its place.
  EXPECT_EQ(Got(), "b,1,12,a;b,-1;12");
  // One route against two delays and groups raises in the call. select(2, ...) drops pcall's false
  // and leaves the message.
  EXPECT_EQ(Eval("select(2, pcall(function() sdk:FindBestRout({'a'}, nil, {0, 0}, 1, 3, 1000, -1, nil) end))"),
            "FindBestRout: routList and delayList must be as long as groupList");
}

TEST_F(PlatformBindingsTest, RouteGroupsAreValuesWithArrayFields) {
  ASSERT_TRUE(
      Run("g = GameSDK.RoutGroupInfo(); g.routUrlList = {'a', 'b'}; g.delayList = {5, 6}; g.indexList = {0, 3}"));
  // The arrays read back as they were written, so the 0 and 3 in indexList are not shifted to
  // Lua's counting from 1.
  EXPECT_EQ(Eval("table.concat(g.routUrlList, ',') .. '/' .. table.concat(g.delayList, ',') .. '/' .. "
                 "table.concat(g.indexList, ',')"),
            "a,b/5,6/0,3");
}

TEST_F(PlatformBindingsTest, PropertiesAndFailuresAsScriptsSeeThem) {
  ASSERT_TRUE(Run("GameSDK.notifyEventCount = 2; sdk:ClearAllLocalNotifies(GameSDK.notifyEventCount + 1)"));
  // The script read 2 and passed 2 + 1, and the operation left the property at the count it was
  // given.
  EXPECT_EQ(GameSDK::notifyEventCount(), 3);
  ASSERT_TRUE(Run("sdk.onGooglePlayProfileChanged = function(p) record('profile', p) end"));
  Answer("OnGooglePlayProfileChanged", "{}");
  EXPECT_EQ(Got(), "profile,{}");
  EXPECT_EQ(Eval("pcall(function() return sdk.onGooglePlayProfileChanged end)"), "false") << "write-only";
  EXPECT_EQ(Eval("pcall(function() sdk:QuickInit() end)"), "false") << "aggregator failures reach the script";
  EXPECT_EQ(Eval("sdk:GetCountryCode()"), "");
  // While the utility class exists, the simulated call yields an empty text. Once the class is
  // gone, the lookup falls back to "CN".
  sim().RemoveClass(AndroidCustomer::ANDROID_UTILS_CLASS_NAME);
  EXPECT_EQ(Eval("sdk:GetCountryCode()"), "CN");
  EXPECT_EQ(Eval("FBManager.INSTANCE.UserId"), "");
  ASSERT_TRUE(Run("FBManager.INSTANCE:CallFBLogout(function() record('fb') end); FBManager.INSTANCE.onLogin = print"));
  // The logout callback ran during the call itself, since no answer was sent and no frame was run.
  EXPECT_EQ(Got(), "profile,{} | fb");
}

}  // namespace
