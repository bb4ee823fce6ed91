/*
 * Loads packaged script bundles through the static LuaManager calls, both by the routine that
 * starts from the manifest and by the step that works through a list of names. Loading is
 * asynchronous, so a test starts it, runs frames until the routine or a callback reports the end,
 * and then asks the resource loader which bundles it holds and the path cache where plugins live.
 * Loader and manager are reached as shared instances, so the order of packing, loading, unloading
 * and clearing the log decides what a check proves.
 */
#include "lua/lua_manager.h"

#include <gmock/gmock.h>

#include "lua_host_fixture.h"
#include "resources/game_res_loader.h"

namespace {

using luahost::LuaHostTest;
using luahost::Plugin;
using qv::LuaManager;

// A hash that no packaged bundle has, so the load goes to the URLs.
constexpr const char* kForeignHash = "0123456789abcdef0123456789abcdef";

class ScriptBundlesTest : public LuaHostTest {
 protected:
  void PackFour() {
    PackScriptBundles(
        {Plugin("a", "return 1"), Plugin("b", "return 2"), Plugin("c", "return 3"), Plugin("d", "return 4")});
  }
  bool Loaded(const std::string& bundle) {
    return qv::GameResLoader::INSTANCE()->IsAssetBundleLoaded(bundle, LuaManager::LUA_MANIFEST);
  }
};

TEST_F(ScriptBundlesTest, DefaultsLoadEveryBundleOfThePackagedManifestAndFillThePathCache) {
  PackFour();
  int calls = 0;
  const engine::Routine load = LuaManager::LoadBundles(std::nullopt, "", std::nullopt, std::nullopt, [&] { ++calls; });
  ASSERT_TRUE(FramesUntil([&] { return load.done(); }));
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(qv::GameResLoader::INSTANCE()->GetGroupAllBundleNames(LuaManager::LUA_MANIFEST),
            (std::vector<std::string>{"a", "b", "c", "d"}));
  for (const char* plugin : {"a", "b", "c", "d"}) {
    EXPECT_EQ(LuaManager::SearchPluginPath(plugin), luahost::PluginDir(plugin)) << plugin;
  }
}

TEST_F(ScriptBundlesTest, AFailingBundleEndsTheChainAndKeepsThePreviousPathCache) {
  PackFour();
  ASSERT_TRUE(LoadScriptBundles());
  // Drops the bundles of the first load. If they stayed, the checks on "a" to "d" below could not
  // tell what the second load did.
  qv::GameResLoader::INSTANCE()->UnLoadAssetBundleGroup(LuaManager::LUA_MANIFEST);
  log_.Clear();

  // The hash is wrong for "c" alone, so "a" and "b" load, "c" fails and "d" is not reached.
  EXPECT_FALSE(LoadScriptBundles(LuaManager::ResHashes{{"c", kForeignHash}}));
  EXPECT_TRUE(Loaded("a"));
  EXPECT_TRUE(Loaded("b"));
  EXPECT_FALSE(Loaded("c"));
  EXPECT_FALSE(Loaded("d"));
  // Without an entry in the URL map a bundle is tried under its own name.
  EXPECT_TRUE(log_.Contains("Name[c] From[c]"));
  EXPECT_FALSE(log_.Contains("Name[d]"));
  // "d" is not loaded now, so this path can come only from the first load.
  EXPECT_EQ(LuaManager::SearchPluginPath("d"), luahost::PluginDir("d"));
}

TEST_F(ScriptBundlesTest, AManifestThatDoesNotLoadReportsFalseAndTheRoutineCallsBackOnce) {
  // Stays empty until the callback runs, which keeps a reported false apart from no report yet.
  std::optional<bool> result;
  LuaManager::LoadBundles(std::nullopt, kForeignHash, std::nullopt, std::nullopt,
                          LuaManager::LoadDoneCallback([&](bool ok) { result = ok; }));
  ASSERT_TRUE(FramesUntil([&] { return result.has_value(); }));
  EXPECT_FALSE(*result);
  EXPECT_TRUE(log_.Contains("Name[LuaPlugins] From[LuaPlugins]"));

  int calls = 0;
  const engine::Routine load = LuaManager::LoadBundles(std::nullopt, "", std::nullopt, std::nullopt, [&] { ++calls; });
  ASSERT_TRUE(FramesUntil([&] { return load.done(); }));
  // Gives a second, late callback three more frames to show up in the count.
  Frames(3);
  EXPECT_EQ(calls, 1);
}

TEST_F(ScriptBundlesTest, LoadLuaBundlesTakesTheNamesOffTheListInOrder) {
  PackFour();
  // Not in alphabetical order, so the group's names below show load order and not sorting.
  auto list = std::make_shared<std::vector<std::string>>(std::vector<std::string>{"b", "a"});
  std::optional<bool> result;
  LuaManager::LoadLuaBundles(list, std::nullopt, std::nullopt, [&](bool ok) { result = ok; });
  ASSERT_TRUE(FramesUntil([&] { return result.has_value(); }));
  EXPECT_TRUE(*result);
  EXPECT_TRUE(list->empty());
  EXPECT_EQ(qv::GameResLoader::INSTANCE()->GetGroupAllBundleNames(LuaManager::LUA_MANIFEST),
            (std::vector<std::string>{"b", "a"}));
}

}  // namespace
