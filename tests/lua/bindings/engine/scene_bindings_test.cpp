/*
 * Loads, switches and unloads scenes from scripts, using a build list of two small scene files.
 * Load and unload requests are carried out when a frame runs, so the tests issue them in one
 * chunk, call Frames(1), and inspect the result in another. Operations and scene values live in
 * globals to bridge that gap. Requests that cannot be met return nil or are logged, while unusable
 * arguments raise script errors.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine_bindings_fixture.h"

namespace enginebindings {
namespace {

using ::testing::HasSubstr;

// Writes both scene files into the test's temporary folder and makes them the build's scene list,
// without loading either.
class SceneBindingsTest : public EngineBindingsTest {
 protected:
  SceneBindingsTest() {
    const auto main = temp_ / "main.json";
    const auto level = temp_ / "level.json";
    qvtest::WriteFile(main, R"({"objects": [{"name": "Camera"}]})");
    qvtest::WriteFile(level, R"({"objects": [{"name": "Ground"}, {"name": "Sky"}]})");
    // A scene's place in this list is its build index: Main is 0 and Level is 1.
    engine().SetBuildScenes({{"Main", main.string()}, {"Level", level.string()}});
  }
};

TEST_F(SceneBindingsTest, ScenesLoadAtTheEndOfTheFrameWithOperationsThatShowIt) {
  // Both requests are queued in the same frame. Level is loaded additively, so it joins Main and
  // does not replace it.
  ASSERT_TRUE(Run(R"(
    SceneManager.LoadScene("Main")
    op = SceneManager.LoadSceneAsync(1, LoadSceneMode.Additive)
    pending = tostring(op.isDone) .. "," .. op.progress
  )"));
  // The operation exists at once but reports no progress before the frame has run.
  EXPECT_EQ(Eval("pending"), "false,0.0");
  Frames(1);
  ASSERT_TRUE(Run(R"(
    done = op.isDone
    count = SceneManager.sceneCount
    level = SceneManager.GetSceneByName("Level")
    roots = level:GetRootGameObjects()
    rootNames = roots[1].name .. "," .. roots[2].name .. "," .. #roots
    info = level.name .. "," .. level.buildIndex .. "," .. tostring(level.isLoaded) .. "," .. level.rootCount
    active = SceneManager.GetActiveScene().name
    switched = SceneManager.SetActiveScene(level)
    nowActive = SceneManager.GetActiveScene().name
    same = SceneManager.GetSceneAt(1).handle == level.handle
    firstName = SceneManager.GetSceneAt(0).name
    ground = GameObject.Find("Ground").scene.name
  )"));
  // The requests ran in the order they were made, which puts Main at scene index 0 and Level at 1.
  // Scene indexes start at 0, while the table of root objects starts at 1 as Lua tables do.
  EXPECT_EQ(Eval("done"), "true");
  EXPECT_EQ(Eval("count"), "2");
  EXPECT_EQ(Eval("rootNames"), "Ground,Sky,2");
  EXPECT_EQ(Eval("info"), "Level,1,true,2");
  // An additive load leaves the active scene alone until the script switches it.
  EXPECT_EQ(Eval("active"), "Main");
  EXPECT_EQ(Eval("switched"), "true");
  EXPECT_EQ(Eval("nowActive"), "Level");
  EXPECT_EQ(Eval("same"), "true");
  EXPECT_EQ(Eval("firstName"), "Main");
  EXPECT_EQ(Eval("ground"), "Level");

  ASSERT_TRUE(Run("unload = SceneManager.UnloadSceneAsync('Level')"));
  Frames(1);
  // The scene value held since before the unload stays usable and reports that it is no longer
  // loaded.
  EXPECT_EQ(Eval("unload.isDone and not level.isLoaded and SceneManager.sceneCount == 1"), "true");
}

TEST_F(SceneBindingsTest, SceneUtilityReadsTheBuildsSceneList) {
  EXPECT_EQ(Eval("SceneUtility.GetScenePathByBuildIndex(1)"), (temp_ / "level.json").string());
  // An index outside the list gives an empty string on either side. A nil would make the
  // concatenation fail and Eval return "<error>".
  EXPECT_EQ(Eval("SceneUtility.GetScenePathByBuildIndex(2) .. SceneUtility.GetScenePathByBuildIndex(-1)"), "");
  EXPECT_EQ(Eval("SceneUtility.GetBuildIndexByScenePath(SceneUtility.GetScenePathByBuildIndex(1))"), "1");
  // The text is 0 followed by -1: a plain scene name is accepted as well as a path, and an unknown
  // one gives -1.
  EXPECT_EQ(Eval("SceneUtility.GetBuildIndexByScenePath('Main') .. SceneUtility.GetBuildIndexByScenePath('x')"), "0-1");
}

TEST_F(SceneBindingsTest, BadScenesAndModesAreRefused) {
  ASSERT_TRUE(Run(R"(
    missing = SceneManager.LoadSceneAsync("Nowhere")
    outOfRange = SceneManager.LoadSceneAsync(7)
    SceneManager.LoadScene("Nowhere")
    noUnload = SceneManager.UnloadSceneAsync("Nowhere")
    invalid = Scene()
    valid = invalid:IsValid()
    noName = invalid.name
    refused = SceneManager.SetActiveScene(invalid)
  )"));
  // An unknown name or index gives nil in place of an operation, so scripts can test for it
  // without a protected call.
  EXPECT_EQ(Eval("missing"), "nil");
  EXPECT_EQ(Eval("outOfRange"), "nil");
  EXPECT_EQ(Eval("noUnload"), "nil");
  EXPECT_EQ(Eval("valid"), "false");
  EXPECT_EQ(Eval("noName"), "");
  EXPECT_EQ(Eval("refused"), "false");
  EXPECT_TRUE(log_.Contains("scene \"Nowhere\" is not in the build's scene list"));
  // The scene name is valid here, so it is the mode that causes the error.
  EXPECT_THAT(ErrorOf("SceneManager.LoadScene('Main', 5)"), HasSubstr("LoadSceneMode 5 is not a load mode"));
  EXPECT_THAT(ErrorOf("SceneManager.GetSceneAt(3)"), HasSubstr("GetSceneAt: index 3 is out of range"));
  // A boolean is neither a name nor an index, so no overload takes it.
  EXPECT_THAT(ErrorOf("SceneManager.LoadScene(true)"), HasSubstr("No matched override function to call"));
  EXPECT_THAT(ErrorOf("local s = Scene(); s.handle = 3"), HasSubstr("read-only"));
  // The frame would carry out anything the refused calls had queued, so a count of 0 shows that
  // they queued nothing.
  Frames(1);
  EXPECT_EQ(Eval("SceneManager.sceneCount"), "0");
}

}  // namespace
}  // namespace enginebindings
