/*
 * Checks the media, timer, queue and designer bindings by letting scripts drive real components.
 * The fixture starts an environment with a fixed list of registrars and defines `note` and
 * `notes`; tests put C++ objects into globals, run Lua and step frames by hand. What the callbacks
 * noted is then compared with what the elapsed frames should have triggered. Eval yields text, so
 * several values are often joined in Lua and compared as one string.
 */
#include <gmock/gmock.h>

#include "designer/lottery_draw.h"
#include "designer/move_excuter.h"
#include "designer/u_expedition_map_controller.h"
#include "designer/ur_map_template.h"
#include "engine/core/facades.h"
#include "engine/core/gameobject.h"
#include "engine/luart/lua_stack.h"
#include "engine/media/audio_clip.h"
#include "engine/media/video_clip.h"
#include "lua/bindings/engine/engine_bindings.h"
#include "lua/bindings/media/media_bindings.h"
#include "lua/bindings/platform/platform_bindings.h"
#include "lua/bindings/ui/ui_bindings.h"
#include "media/audio_manager.h"
#include "media/audio_player.h"
#include "media/media_player.h"
#include "support/lua_fixture.h"
#include "support/lua_surface.h"
#include "ui/framework/ui_assembly_cache.h"

namespace {

using luatest::Surface;
using luatest::SurfaceOf;
using qv::UIAssemblyCache;
using qv::UIAssemblyLoadMode;
using testing::HasSubstr;

class MediaBindingsTest : public luatest::LuaTest {
 protected:
  MediaBindingsTest() {
    engine::LuaEnvironmentOptions options;
    // A type missing from this list is unknown to the scripts, so a test for a new type needs its
    // registrar added here.
    options.registrars = {&qv::Lua_Object::reg,       &qv::Lua_Component::reg,
                          &qv::Lua_Behaviour::reg,    &qv::Lua_GameObject::reg,
                          &qv::Lua_GOUtils::reg,      &qv::Lua_UIAssemblyCache::reg,
                          &qv::Lua_AudioManager::reg, &qv::Lua_AudioPlayer::reg,
                          &qv::Lua_GameSDK::reg,      &qv::Lua_Transform::reg,
                          &qv::Lua_Vector3::reg,      &qv::Lua_MediaPlayer::reg,
                          &qv::Lua_MoveExcuter::reg,  &qv::Lua_URMapTemplate::reg,
                          &qv::Lua_LotteryDraw::reg,  &qv::Lua_UExpeditionMapController::reg};
    Start(options);
    // EXPECT and not ASSERT, because a fatal assertion contains a `return` that a constructor does
    // not allow. `note` applies tostring, so numbers, booleans and nil can all be noted and joined
    // later.
    EXPECT_TRUE(
        Run("calls = {} function note(text) calls[#calls + 1] = tostring(text) end "
            "function notes() return table.concat(calls, ',') end"));
  }
  // The outcome passes through globals because Eval runs as a chunk of its own and cannot see the
  // locals `ok` and `e`.
  std::string Try(const std::string& call) {
    EXPECT_TRUE(Run("local ok, e = pcall(function() " + call + " end) okText = tostring(ok) err = tostring(e)"));
    return Eval("okText") == "true" ? "" : Eval("err");
  }
  // LuaPush leaves one value on the stack and lua_setglobal pops it, so the stack ends at the
  // height it started from.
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
  // Ten frames of 0.02 add up to 0.2, well past the 0.05 delay, so a task that had not been
  // stopped would have fired by now.
  Frames(10, 0.02);
  EXPECT_EQ(Eval("notes()"), "fired");
  // A nil object does nothing, as does stopping on an object without a timer.
  EXPECT_EQ(Try("GOUtils.TimerRunTask(nil, 't', 0, 0, 0, function() note('nil object') end, nil, nil) "
                "GOUtils.TimerStopTask(nil, '')"),
            "");
  // More frames follow because a task wrongly started for the nil object would only show up later,
  // not during the call.
  Frames(3, 0.02);
  EXPECT_EQ(Eval("notes()"), "fired");
  EXPECT_THAT(Try("GOUtils.TimerRunTask(obj, 't', 0, 0, 0, 5, nil, nil)"), HasSubstr("expect valid Delegate"));
}

TEST_F(MediaBindingsTest, ANilTaskNameStopsEveryTimerTask) {
  SetGlobal("obj", engine().CreateGameObject("Timers"));
  ASSERT_TRUE(
      Run("GOUtils.TimerRunTask(obj, 'a', 0.05, 0, 0, function() note('a fired') end, nil, nil) "
          "GOUtils.TimerRunTask(obj, 'b', 0.05, 0, 0, function() note('b fired') end, nil, nil)"));
  // Stops both tasks before any frame has run, so neither delay has passed. A given name, as in
  // the test above, stops just the task of that name.
  EXPECT_EQ(Try("GOUtils.TimerStopTask(obj, nil)"), "");
  Frames(10, 0.02);
  EXPECT_EQ(Eval("notes()"), "");
}

TEST_F(MediaBindingsTest, QueueTasksRunTheirStepsInOrder) {
  SetGlobal("obj", engine().CreateGameObject("Queue"));
  // The nil entries between the steps are skipped: after step 1 the queue goes straight on to the
  // function that notes 3. A nil object makes the call return false instead of raising an error.
  ASSERT_TRUE(
      Run("queued = GOUtils.ExecQueueTask(obj, function() note(1) return 0 end, nil, "
          "function() note(3) return -1 end, nil, 0) "
          "refused = GOUtils.ExecQueueTask(nil, function() return -1 end, nil, nil, nil, 0)"));
  EXPECT_EQ(Eval("queued"), "true");
  EXPECT_EQ(Eval("refused"), "false");
  // Five frames are more than the two steps need, so "1,3" also shows that neither step ran twice.
  Frames(5);
  EXPECT_EQ(Eval("notes()"), "1,3");
  ASSERT_TRUE(Run("GOUtils.ClearQueueTask(obj) GOUtils.ClearQueueTask(nil) made = GOUtils() ~= nil"));
  EXPECT_EQ(Eval("made"), "true");
}

TEST_F(MediaBindingsTest, AssemblyCacheLoadModeIsAStaticProperty) {
  // The enum crosses as a number, 1 for Custom and 0 for Direct. ActualLoadMode follows the mode
  // just set but cannot itself be assigned.
  ASSERT_TRUE(
      Run("UIAssemblyCache.LoadMode = 1 mode = UIAssemblyCache.LoadMode actual = UIAssemblyCache.ActualLoadMode"));
  EXPECT_EQ(UIAssemblyCache::LoadMode(), UIAssemblyLoadMode::Custom);
  EXPECT_EQ(Eval("mode .. ',' .. actual"), "1,1");
  // Changed from C++ this time, to show that the script's getter reads the current value and not
  // the one it last wrote. It also takes the static mode off Custom.
  UIAssemblyCache::set_LoadMode(UIAssemblyLoadMode::Direct);
  EXPECT_EQ(Eval("UIAssemblyCache.LoadMode"), "0");
  EXPECT_THAT(Try("UIAssemblyCache.ActualLoadMode = 0"), HasSubstr("read-only"));
  EXPECT_THAT(Try("return UIAssemblyCache()"), HasSubstr("has no constructor"));
}

TEST_F(MediaBindingsTest, SoundsByNameAndThePlatformObject) {
  EXPECT_EQ(Eval("AudioPlayer.PlaySound('no such sound')"), "-1");
  EXPECT_EQ(Eval("AudioManager.INSTANCE:PlaySound('no such sound')"), "-1");
  EXPECT_EQ(Eval("AudioManager.INSTANCE:PlaySound('no such sound', 2)"), "-1");
  // Nil still matches one of the PlaySound forms, so the result is -1 and not the missing-override
  // error that three arguments cause.
  EXPECT_EQ(Eval("AudioManager.INSTANCE:PlaySound(nil)"), "-1") << "no clip";
  EXPECT_THAT(Try("AudioManager.INSTANCE:PlaySound(1, 2, 3)"), HasSubstr("No matched override function to call"));
  EXPECT_THAT(Try("return AudioManager()"), HasSubstr("has no constructor"));

  EXPECT_EQ(Eval("type(GameSDK.INSTANCE:GetDeviceID())"), "string");
  EXPECT_EQ(Try("GameSDK.Firebase_LogLaunch(101) GameSDK.AppsFlyer_Init('key', 'app', '') "
                "GameSDK.Firebase_LogSDKException('test')"),
            "");
  // The dot in place of a colon leaves out the object argument, and the error must name the type
  // that was expected.
  EXPECT_THAT(Try("GameSDK.INSTANCE.GetDeviceID()"), HasSubstr("GameSDK"));
}

TEST_F(MediaBindingsTest, TheBoundInterfacesHaveTheirSizes) {
  // Each row is a fixed expectation, so a binding change that alters a type's SurfaceOf result
  // needs the matching row updated.
  EXPECT_EQ(SurfaceOf<qv::MediaPlayer>(L()), (Surface{0, 10, 4, 0}));
  EXPECT_EQ(SurfaceOf<qv::URMapTemplate>(L()), (Surface{0, 3, 3, 3}));
  EXPECT_EQ(SurfaceOf<qv::UExpeditionMapController>(L()), (Surface{0, 2, 3, 2}));
  EXPECT_EQ(SurfaceOf<qv::MoveExcuter>(L()), (Surface{0, 1, 3, 3}));
  EXPECT_EQ(SurfaceOf<qv::LotteryDraw>(L()), (Surface{0, 3, 8, 11}));
  EXPECT_EQ(SurfaceOf<qv::AudioManager>(L()), (Surface{0, 3, 5, 4}));
  EXPECT_EQ(SurfaceOf<qv::AudioPlayer>(L()), (Surface{3, 1, 1, 1}));
}

TEST_F(MediaBindingsTest, ScriptsDriveMusicVolumesAndMutes) {
  // The clip has to exist before the script runs, since PlayMusic finds it by name.
  engine::BuiltinAudioClips::Add("theme", 5);
  // Ends with PauseMusic(true) followed by PauseMusic(). The music must still be paused
  // afterwards, so the form without an argument pauses and does not toggle.
  ASSERT_TRUE(
      Run("local a = AudioManager.INSTANCE a.MusicVolume = 3 a.SoundMute = true a:PlayMusic('theme') "
          "a:PauseMusic() paused = a.MusicMute a:PauseMusic(false) AudioPlayer.PlayMusic('theme') "
          "AudioPlayer.PauseMusic(true) AudioPlayer.PauseMusic()"));
  qv::AudioManager* audio = qv::AudioManager::INSTANCE();
  // The script assigned 3, and the volume is limited to 1.
  EXPECT_EQ(audio->MusicVolume(), 1);
  EXPECT_TRUE(audio->SoundMute());
  ASSERT_NE(audio->musicPlayer(), nullptr);
  EXPECT_TRUE(audio->musicPlayer()->isPaused());
  // `paused` holds MusicMute as read right after PauseMusic; it is false because pausing leaves
  // the mute setting alone.
  EXPECT_EQ(Eval("AudioManager.INSTANCE.MusicVolume .. ',' .. tostring(paused)"), "1.0,false");
  EXPECT_EQ(Eval("AudioPlayer.PlaySound('x')"), "-1");
}

TEST_F(MediaBindingsTest, ScriptsMoveObjectsReadMapsAndDrawLotteries) {
  engine::GameObject* piece = engine().CreateGameObject("piece");
  auto* mover = piece->AddComponent<qv::MoveExcuter>();
  engine::GameObject* wheel = engine().CreateGameObject("wheel");
  // The children are created before LotteryDraw is added; they are the three entries that
  // lightPnls reports further down.
  for (const char* name : {"a", "b", "c"}) engine::GameObject::Create(name, wheel->transform());
  auto* draw = wheel->AddComponent<qv::LotteryDraw>();
  engine::GameObject* map = engine().CreateGameObject("template");
  // Kept inactive until both tiles and the component are in place, so the component first becomes
  // active with its children present.
  map->SetActive(false);
  for (const char* name : {"tile_2_12_door", "tile_1_0"}) engine::GameObject::Create(name, map->transform());
  auto* grid = map->AddComponent<qv::URMapTemplate>();
  map->SetActive(true);
  Frames(1);
  SetGlobal("mover", mover);
  SetGlobal("draw", draw);
  SetGlobal("grid", grid);

  ASSERT_TRUE(
      Run("mover.onMoveEnd = function() note('moved') end mover.MoveSpeedScale = 2 "
          "mover:ExecMove(Vector3(0, 0, 0), Vector3(10, 0, 0), 100)"));
  // MoveTime reads back the 100 given to ExecMove, unaffected by the speed scale of 2.
  EXPECT_EQ(Eval("tostring(mover.IsMoving) .. ',' .. mover.MoveTime .. ',' .. mover.MoveSpeedScale"), "true,100,2");
  Frames(1, 0.05);
  EXPECT_EQ(Eval("notes()"), "moved");
  EXPECT_THAT(Try("return mover.onMoveEnd"), HasSubstr("onMoveEnd"));

  // Tiles are ordered by the number in their names, not by creation: tile_1_0 is index 0 with
  // params {0}, and tile_2_12_door is index 1 with params {12, door}, its object renamed to
  // grid_2. GetGridParam(1, 1) is therefore "door", and GetGridParam(0) falls back to the first
  // param, 0. The methods count from 0, but the lists are Lua tables counted from 1, so
  // gridParamsList[2][2] is the same "door".
  EXPECT_EQ(Eval("grid:GetGridCount() .. ',' .. grid:GetGridParam(1, 1) .. ',' .. grid:GetGridParam(0) .. ',' .. "
                 "grid:GetGrid(1).name .. ',' .. #grid.gridObjList .. ',' .. grid.gridParamsList[2][2]"),
            "2,door,0,grid_2,2,door");
  EXPECT_EQ(Eval("tostring(grid:GetGrid(5))"), "nil");

  ASSERT_TRUE(
      Run("draw.upTimes = 2 draw.downTimes = 1 draw.initDelay = 10 draw.onMoveNext = function() note('step') end "
          "draw.onDrawEnd = function() note('end') end draw:OneTry(2)"));
  Frames(100, 0.01);
  // Only the tail is compared: the notes still begin with "moved" from above, and the number of
  // steps is not fixed here. What matters is that the end callback comes after the last step.
  EXPECT_THAT(Eval("notes()"), testing::EndsWith("step,end"));
  EXPECT_EQ(draw->Index(), 2);
  EXPECT_EQ(Eval("#draw.lightPnls .. ',' .. draw.upTimes .. ',' .. draw.maxDelay"), "3,2,1000.0");
  // Assigning a table replaces the whole C++ list, which shrinks from three entries to one.
  ASSERT_TRUE(Run("draw.lightPnls = {draw.lightPnls[1]}"));
  EXPECT_EQ(draw->lightPnls.size(), 1u);
}

TEST_F(MediaBindingsTest, ScriptsPlayVideosWithTheirCallbacks) {
  engine::GameObject* screen = engine().CreateGameObject("screen");
  auto* media = screen->AddComponent<qv::MediaPlayer>();
  SetGlobal("media", media);
  // Written before PlayVideo looks for it. Three frames at a rate of 10 make 3 / 10 = 0.3, the
  // duration expected below.
  qvtest::WriteFile(std::filesystem::path(engine::Application::streamingAssetsPath()) / "intro.mp4",
                    R"({"frameRate": 10, "frameCount": 3})");
  ASSERT_TRUE(
      Run("media:SetPreparedListener(function() note('prepared') end) "
          "media:SetCompleteListener(function() note('complete') end) media:PlayVideo('intro.mp4', false, 1)"));
  // Steps one frame at a time and stops at the first note, so "prepared" can be checked before
  // playback completes. The limit of 100 keeps a clip that never prepares from hanging the test.
  for (int i = 0; i < 100 && Eval("notes()").empty(); ++i) Frames(1);
  EXPECT_EQ(Eval("notes()"), "prepared");
  EXPECT_EQ(Eval("media:GetFrameCount() .. ',' .. media:GetDuration()"), "3,0.3");
  EXPECT_THAT(Eval("media.videoName"), testing::EndsWith("/intro.mp4"));
  // Five frames of 0.1 cover 0.5, longer than the 0.3 of the clip, so the complete callback must
  // have run.
  Frames(5, 0.1);
  EXPECT_EQ(Eval("notes()"), "prepared,complete");
  // Controls used after the end, a missing file and a nil name must all pass without a script
  // error.
  EXPECT_EQ(Try("media:Pause() media:Play() media:SetFrameIndex(1) media:Stop() media:PlayVideoByUrl('', true) "
                "media:PlayVideo('nothing') media:PlayVideo(nil, true)"),
            "");
  EXPECT_THAT(Try("media:PlayVideo()"), HasSubstr("No matched override function to call"));
}

}  // namespace
