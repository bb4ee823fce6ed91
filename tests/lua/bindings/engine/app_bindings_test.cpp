/*
 * Checks what scripts see of time, application data, the log, the frame loop and the key codes.
 * Chunks store values in Lua globals and Eval reads them back as text, to be compared with fixed
 * values or with the engine's own. Frames advances the engine by a chosen count and step, so exact
 * times can be expected.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine_bindings_fixture.h"

namespace enginebindings {
namespace {

using ::testing::HasSubstr;

using AppBindingsTest = EngineBindingsTest;

TEST_F(AppBindingsTest, TimeFollowsTheManualClock) {
  // The fixture may already have run frames while it waited for the environment, so the count is
  // compared with this start and not with zero.
  const int startFrame = engine().frameCount();
  Frames(3, 0.5);
  ASSERT_TRUE(Run(R"(
    frames = Time.frameCount
    delta = Time.deltaTime
    before = Time.time
    unscaledBefore = Time.unscaledTime
    Time.timeScale = 0
  )"));
  EXPECT_EQ(Eval("frames"), std::to_string(startFrame + 3));
  EXPECT_EQ(Eval("delta"), "0.5");
  // The time scale is now 0, so these two frames move only the unscaled clock, by 2 * 0.25 = 0.5,
  // while Time.time stands still and Time.deltaTime is 0.
  Frames(2, 0.25);
  ASSERT_TRUE(Run(R"(
    frozen = Time.time == before and Time.deltaTime == 0
    unscaledMoved = Time.unscaledTime - unscaledBefore
    unscaledDelta = Time.unscaledDeltaTime
    scale = Time.timeScale
    Time.timeScale = -3
    clamped = Time.timeScale
    real = Time.realtimeSinceStartup
    utc = Time.UtcNowMilliseconds()
    ticks = math.type(Time.TickCount())
  )"));
  EXPECT_EQ(Eval("frozen"), "true");
  EXPECT_EQ(Eval("unscaledMoved"), "0.5");
  EXPECT_EQ(Eval("unscaledDelta"), "0.25");
  // Lua prints a float with its fraction, so "0.0" shows that the scale comes back as a float
  // although the integer 0 was assigned. The assigned -3 is held at the same lower limit.
  EXPECT_EQ(Eval("scale"), "0.0");
  EXPECT_EQ(Eval("clamped"), "0.0");
  // tostring rounds a float to a limited number of digits, so the parsed value is compared with a
  // tolerance.
  EXPECT_NEAR(std::stod(Eval("real")), engine().realtimeSinceStartup(), 1e-9);
  EXPECT_EQ(Eval("utc"), std::to_string(engine().UtcNowMilliseconds()));
  EXPECT_EQ(Eval("ticks"), "integer");
  EXPECT_THAT(ErrorOf("Time.frameCount = 3"), HasSubstr("read-only"));
  EXPECT_THAT(ErrorOf("Time.timeScale = 'fast'"), HasSubstr("number expected"));
}

TEST_F(AppBindingsTest, ApplicationAndSystemInfoShowTheInstalledApplication) {
  // A reference to the engine's own data, changed after the environment has started. The scripts
  // must see the new values, which a copy made at registration would not show.
  engine::AppInfo& app = engine().mutable_app();
  app.version = "2.3.4";
  app.systemLanguage = "zh_CN";
  app.deviceModel = "Pixel Test";
  app.systemMemorySize = 6144;
  struct Case {
    const char* expression;
    std::string expected;
  };
  const Case cases[] = {
      {"Application.persistentDataPath", app.persistentDataPath},
      {"Application.streamingAssetsPath", app.streamingAssetsPath},
      {"Application.temporaryCachePath", app.temporaryCachePath},
      {"Application.dataPath", app.dataPath},
      {"Application.identifier", app.identifier},
      {"Application.version", "2.3.4"},
      {"Application.platform", "Android"},
      {"Application.isEditor", "false"},
      {"Application.isPlaying", "true"},
      {"Application.systemLanguage", "zh_CN"},
      {"SystemInfo.deviceModel", "Pixel Test"},
      {"SystemInfo.deviceUniqueIdentifier", app.deviceUniqueIdentifier},
      {"SystemInfo.operatingSystem", app.operatingSystem},
      {"SystemInfo.systemMemorySize", "6144"},
      {"Screen.width .. 'x' .. Screen.height",
       std::to_string(app.screenWidth) + "x" + std::to_string(app.screenHeight)},
  };
  for (const Case& c : cases) EXPECT_EQ(Eval(c.expression), c.expected) << c.expression;
  EXPECT_THAT(ErrorOf("Application.version = '9'"), HasSubstr("read-only"));
  // Has to come after the table above, which expects isPlaying to be true. Quit only sets a
  // request that the engine reports, so the test can go on and read the result.
  ASSERT_TRUE(Run("Application.Quit()"));
  EXPECT_TRUE(engine().quitRequested());
  EXPECT_EQ(Eval("Application.isPlaying"), "false");
}

TEST_F(AppBindingsTest, DebugWritesTheEngineLog) {
  ASSERT_TRUE(Run(R"(
    Debug.Log("plain line")
    Debug.LogWarning("careful")
    Debug.LogError("broken")
    Debug.LogException("thrown")
    Debug.Log(42)
    Debug.LogWarning(nil)
  )"));
  const auto lines = log_.lines();
  // Gives the type of the first line with exactly this text, or -1, which matches none of the
  // expected types.
  auto typeOf = [&](const std::string& text) {
    for (const auto& line : lines)
      if (line.condition == text) return static_cast<int>(line.type);
    return -1;
  };
  EXPECT_EQ(typeOf("plain line"), static_cast<int>(engine::LogType::Log));
  EXPECT_EQ(typeOf("careful"), static_cast<int>(engine::LogType::Warning));
  EXPECT_EQ(typeOf("broken"), static_cast<int>(engine::LogType::Error));
  EXPECT_EQ(typeOf("thrown"), static_cast<int>(engine::LogType::Exception));
  EXPECT_EQ(typeOf("42"), static_cast<int>(engine::LogType::Log));
  // nil is the null text: an empty line, not an error.
  EXPECT_EQ(typeOf(""), static_cast<int>(engine::LogType::Warning));
  EXPECT_THAT(ErrorOf("Debug.Log({})"), HasSubstr("string expected, got table"));
}

TEST_F(AppBindingsTest, TheFrameLoopShowsItsPhasesAndStepsAsMarkerTypes) {
  // Each step type is a dotted path, which the inner loop splits at the dots and follows from _G
  // one part at a time. `t and` keeps nil once a part is missing, so a broken path ends as
  // reachable = false. rawget looks past metatables, so only entries really stored in the tables
  // count.
  ASSERT_TRUE(Run(R"(
    local loop = FrameLoop.GetDefaultFrameLoop()
    phases, steps, reachable = {}, 0, true
    for _, phase in ipairs(loop.subSystemList) do
      phases[#phases + 1] = phase.type
      for _, step in ipairs(phase.subSystemList) do
        steps = steps + 1
        local t = _G
        for part in step.type:gmatch("[^.]+") do t = t and rawget(t, part) end
        reachable = reachable and type(t) == "table"
      end
    end
    same = #FrameLoop.GetCurrentFrameLoop().subSystemList == #loop.subSystemList and loop.type == ""
  )"));
  // Joining the names checks the order of the eight phases as well as their presence; the 13 steps
  // are counted over all of them.
  EXPECT_EQ(Eval("table.concat(phases, ',')"),
            "FrameLoop.TimeUpdate,FrameLoop.Start,FrameLoop.Update,FrameLoop.Routines,FrameLoop.Pumps,"
            "FrameLoop.LateUpdate,FrameLoop.PreRender,FrameLoop.EndOfFrame");
  EXPECT_EQ(Eval("steps"), "13");
  EXPECT_EQ(Eval("reachable and same"), "true");
}

TEST_F(AppBindingsTest, KeyCodesAreIntegerConstants) {
  struct Case {
    const char* name;
    int code;
  };
  // Many of the samples are the ends of a run, such as Alpha0 to Alpha9 at 48 to 57, so a shifted
  // or missing name inside the run would move the later one.
  const Case cases[] = {
      {"None", 0},        {"Backspace", 8}, {"Tab", 9},         {"Return", 13},  {"Escape", 27},  {"Space", 32},
      {"Alpha0", 48},     {"Alpha9", 57},   {"A", 97},          {"Z", 122},      {"Delete", 127}, {"Keypad0", 256},
      {"Keypad9", 265},   {"UpArrow", 273}, {"LeftArrow", 276}, {"F1", 282},     {"F12", 293},    {"F15", 296},
      {"LeftShift", 304}, {"Menu", 319},    {"Mouse0", 323},    {"Mouse6", 329},
  };
  for (const Case& c : cases) {
    // The number type and the value are joined, so A must give "integer97"; a float constant would
    // read "float97.0" and fail.
    EXPECT_EQ(Eval(std::string("math.type(KeyCode.") + c.name + ") .. KeyCode." + c.name),
              "integer" + std::to_string(c.code))
        << c.name;
  }
  EXPECT_EQ(Eval("KeyCode.F16"), "nil");
  EXPECT_THAT(ErrorOf("KeyCode()"), HasSubstr("KeyCode has no constructor"));
}

}  // namespace
}  // namespace enginebindings
