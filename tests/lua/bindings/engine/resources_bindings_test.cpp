/*
 * Checks how scripts load assets, use the bundle cache and create wait instructions. Resources
 * come either from data registered in memory or from files under the streaming folder's Resources
 * directory, and both arrive as text assets. The cache and wait tests compare what the script did
 * with what the engine reads on the C++ side.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/assets/bundle_cache.h"
#include "engine/assets/resources.h"
#include "engine/core/routine.h"
#include "engine_bindings_fixture.h"

namespace enginebindings {
namespace {

using ::testing::HasSubstr;

using ResourcesBindingsTest = EngineBindingsTest;

TEST_F(ResourcesBindingsTest, LoadGivesBuiltInResourcesAsTextAssets) {
  // The explicit length keeps the zero byte and what follows it: 12 characters, the zero and
  // "tail" make 17. Without it the string would end at 12.
  engine::Resources::Register("LuaEnv/plugin", std::string("plugins = {}\0tail", 17));
  // Scripts name this file by its path below Resources, without the extension.
  qvtest::WriteFile(temp_ / "streaming" / "Resources" / "settings" / "hello.txt", "hello from disk");
  ASSERT_TRUE(Run(R"(
    local script = Resources.Load("LuaEnv/plugin")
    size = script.dataSize
    bytes = #script.bytes
    name = script.name
    again = Resources.Load("LuaEnv/plugin") == script
    disk = Resources.Load("settings/hello").text
    missing = Resources.Load("settings/absent")
    outside = Resources.Load("../outside")
    made = TextAsset("typed in").text
  )"));
  EXPECT_EQ(Eval("size"), "17");
  EXPECT_EQ(Eval("bytes"), "17");
  EXPECT_EQ(Eval("name"), "LuaEnv/plugin");
  // A repeated load returns the same object while that object is alive.
  EXPECT_EQ(Eval("again"), "true");
  EXPECT_EQ(Eval("disk"), "hello from disk");
  EXPECT_EQ(Eval("missing"), "nil");
  // A path that leaves the folder gives nil, as an absent name does.
  EXPECT_EQ(Eval("outside"), "nil");
  EXPECT_EQ(Eval("made"), "typed in");
  // A loaded asset that was destroyed is read afresh.
  ASSERT_TRUE(Run("first = Resources.Load('settings/hello'); Object.DestroyImmediate(first)"));
  // Handing out the destroyed object again would make reading its text an error.
  EXPECT_EQ(Eval("Resources.Load('settings/hello').text"), "hello from disk");
}

TEST_F(ResourcesBindingsTest, CachingIsTheEnginesBundleCache) {
  ASSERT_TRUE(Run("hash = Hash128.Parse('00112233445566778899aabbccddeeff')"));
  EXPECT_EQ(Eval("Caching.compressionEnabled"), "true");
  ASSERT_TRUE(Run("Caching.compressionEnabled = false"));
  EXPECT_FALSE(engine::BundleCache::Current().compressionEnabled());
  // Nothing is cached, so the query and both clearing calls answer false. The tostring calls are
  // needed because Lua cannot concatenate booleans.
  EXPECT_EQ(
      Eval("tostring(Caching.IsVersionCached('http://h/ui', hash)) .. tostring(Caching.ClearCachedVersion('ui', hash))"
           " .. tostring(Caching.ClearOtherCachedVersions('ui', hash))"),
      "falsefalsefalse");
  EXPECT_THAT(ErrorOf("Caching.IsVersionCached('ui', 'not a hash')"), HasSubstr("Hash128"));
}

TEST_F(ResourcesBindingsTest, WaitInstructionsAreValuesTheRoutineRunnersRead) {
  ASSERT_TRUE(Run(R"(
    scaled = WaitForSeconds(0.5)
    real = WaitForSecondsRealtime(2)
    real.seconds = 3
    frameEnd = WaitForEndOfFrame()
  )"));
  EXPECT_EQ(Eval("scaled.seconds"), "0.5");
  EXPECT_DOUBLE_EQ(Globals().Get<engine::WaitForSeconds>("scaled")->seconds, 0.5);
  EXPECT_DOUBLE_EQ(Globals().Get<engine::WaitForSecondsRealtime>("real")->seconds, 3.0);
  EXPECT_TRUE(Globals().Get<engine::WaitForEndOfFrame>("frameEnd").has_value());
  // The two waits are distinct types even though both hold seconds, so a reader can tell scaled
  // time from real time.
  EXPECT_FALSE(Globals().Get<engine::WaitForSeconds>("real").has_value());
  EXPECT_THAT(ErrorOf("WaitForSeconds()"), HasSubstr("number expected, got no value"));
}

}  // namespace
}  // namespace enginebindings
