#include <gmock/gmock.h>

#include "engine/core/gameobject.h"
#include "engine/luart/lua_stack.h"
#include "lua/bindings/engine/engine_bindings.h"
#include "lua/bindings/media/media_bindings.h"
#include "lua/bindings/platform/platform_bindings.h"
#include "lua/bindings/ui/ui_bindings.h"
#include "support/lua_fixture.h"
#include "ui/framework/ui_assembly_cache.h"

namespace {

using qv::QuorvanUI::UIAssemblyCache;
using qv::QuorvanUI::UIAssemblyLoadMode;
using testing::HasSubstr;

class MediaBindingsTest : public luatest::LuaTest {
 protected:
  MediaBindingsTest() {
    engine::LuaEnvironmentOptions options;
    options.registrars = {&qv::Lua_Object::reg,       &qv::Lua_Component::reg,   &qv::Lua_Behaviour::reg,
                          &qv::Lua_GameObject::reg,   &qv::Lua_GOUtils::reg,     &qv::Lua_UIAssemblyCache::reg,
                          &qv::Lua_AudioManager::reg, &qv::Lua_AudioPlayer::reg, &qv::Lua_GameSDK::reg};
    Start(options);
    EXPECT_TRUE(
        Run("calls = {} function note(text) calls[#calls + 1] = tostring(text) end "
            "function notes() return table.concat(calls, ',') end"));
  }
  std::string Try(const std::string& call) {
    EXPECT_TRUE(Run("local ok, e = pcall(function() " + call + " end) okText = tostring(ok) err = tostring(e)"));
    return Eval("okText") == "true" ? "" : Eval("err");
  }
  template <class T>
  void SetGlobal(const char* name, const T& value) {
    engine::LuaPush(L(), value);
    lua_setglobal(L(), name);
  }
};

TEST_F(MediaBindingsTest, TimerTasksRunScriptActionsOnTheObjectAndStop) {
  SetGlobal("obj", engine().CreateGameObject("Timers"));
  ASSERT_TRUE(
      Run("GOUtils.TimerRunTask(obj, 'once', 0.05, 0, 0, function() note('fired') end, nil, nil) "
          "GOUtils.TimerRunTask(obj, 'never', 0.05, 0, 0, function() note('stopped one fired') end, nil, nil) "
          "GOUtils.TimerStopTask(obj, 'never')"));
  Frames(10, 0.02);
  EXPECT_EQ(Eval("notes()"), "fired");
  // A nil object does nothing, as does stopping on an object without a timer.
  EXPECT_EQ(Try("GOUtils.TimerRunTask(nil, 't', 0, 0, 0, function() note('nil object') end, nil, nil) "
                "GOUtils.TimerStopTask(nil, '')"),
            "");
  Frames(3, 0.02);
  EXPECT_EQ(Eval("notes()"), "fired");
  EXPECT_THAT(Try("GOUtils.TimerRunTask(obj, 't', 0, 0, 0, 5, nil, nil)"), HasSubstr("expect valid Delegate"));
}

TEST_F(MediaBindingsTest, ANilTaskNameStopsEveryTimerTask) {
  SetGlobal("obj", engine().CreateGameObject("Timers"));
  ASSERT_TRUE(
      Run("GOUtils.TimerRunTask(obj, 'a', 0.05, 0, 0, function() note('a fired') end, nil, nil) "
          "GOUtils.TimerRunTask(obj, 'b', 0.05, 0, 0, function() note('b fired') end, nil, nil)"));
  EXPECT_EQ(Try("GOUtils.TimerStopTask(obj, nil)"), "");
  Frames(10, 0.02);
  EXPECT_EQ(Eval("notes()"), "");
}

TEST_F(MediaBindingsTest, QueueTasksRunTheirStepsInOrder) {
  SetGlobal("obj", engine().CreateGameObject("Queue"));
  ASSERT_TRUE(
      Run("queued = GOUtils.ExecQueueTask(obj, function() note(1) return 0 end, nil, "
          "function() note(3) return -1 end, nil, 0) "
          "refused = GOUtils.ExecQueueTask(nil, function() return -1 end, nil, nil, nil, 0)"));
  EXPECT_EQ(Eval("queued"), "true");
  EXPECT_EQ(Eval("refused"), "false");
  Frames(5);
  EXPECT_EQ(Eval("notes()"), "1,3");
  ASSERT_TRUE(Run("GOUtils.ClearQueueTask(obj) GOUtils.ClearQueueTask(nil) made = GOUtils() ~= nil"));
  EXPECT_EQ(Eval("made"), "true");
}

TEST_F(MediaBindingsTest, AssemblyCacheLoadModeIsAStaticProperty) {
  ASSERT_TRUE(
      Run("UIAssemblyCache.LoadMode = 1 mode = UIAssemblyCache.LoadMode actual = UIAssemblyCache.ActualLoadMode"));
  EXPECT_EQ(UIAssemblyCache::LoadMode(), UIAssemblyLoadMode::Custom);
  EXPECT_EQ(Eval("mode .. ',' .. actual"), "1,1");
  UIAssemblyCache::set_LoadMode(UIAssemblyLoadMode::Direct);
  EXPECT_EQ(Eval("UIAssemblyCache.LoadMode"), "0");
  EXPECT_THAT(Try("UIAssemblyCache.ActualLoadMode = 0"), HasSubstr("read-only"));
  EXPECT_THAT(Try("return UIAssemblyCache()"), HasSubstr("has no constructor"));
}

TEST_F(MediaBindingsTest, SoundsByNameAndThePlatformObject) {
  EXPECT_EQ(Eval("AudioPlayer.PlaySound('no such sound')"), "-1");
  EXPECT_EQ(Eval("AudioManager.INSTANCE:PlaySound('no such sound')"), "-1");
  EXPECT_EQ(Eval("AudioManager.INSTANCE:PlaySound('no such sound', 2)"), "-1");
  EXPECT_EQ(Eval("AudioManager.INSTANCE:PlaySound(nil)"), "-1") << "no clip";
  EXPECT_THAT(Try("AudioManager.INSTANCE:PlaySound(1, 2, 3)"), HasSubstr("No matched override function to call"));
  EXPECT_THAT(Try("return AudioManager()"), HasSubstr("has no constructor"));

  EXPECT_EQ(Eval("type(GameSDK.INSTANCE:GetDeviceID())"), "string");
  EXPECT_EQ(Try("GameSDK.Firebase_LogLaunch(101) GameSDK.AppsFlyer_Init('key', 'app', '') "
                "GameSDK.Firebase_LogSDKException('test')"),
            "");
  EXPECT_THAT(Try("GameSDK.INSTANCE.GetDeviceID()"), HasSubstr("GameSDK"));
}

}  // namespace
