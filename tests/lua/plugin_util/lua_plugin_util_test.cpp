/*
 * Checks how plug addresses are split, how scripts are found, which native modules Lua code can
 * require, and how the GUID table is loaded. The lookup tests start a Lua host holding one small
 * plugin and then ask for scripts by plugin and name or by address. The reference cache test is a
 * sequence in which its file is first absent, then malformed, then good; it needs a process where
 * the table has not been loaded yet.
 */
#include "lua/lua_plugin_util.h"

#include <gmock/gmock.h>

#include <string>

#include "lua/host/lua_host_fixture.h"
#include "lua/lua_reference_cache.h"
#include "lua/lua_thrift_dll.h"
#include "resources/game_res_loader.h"

namespace {

using luahost::Plugin;
using luahost::PluginDir;
using qv::LuaPluginUtil;
using qv::LuaReferenceCache;

class LuaPluginUtilTest : public luahost::LuaHostTest {
 protected:
  void StartWithGameMain() {
    luahost::ScriptBundle gamemain = Plugin("gamemain", "return 'main'");
    gamemain.scripts[PluginDir("gamemain") + "/ui/login"] = "return 'login'";
    StartWithPlugins({gamemain});
  }
};

TEST(LuaPluginUtilUrlTest, ExtractUrlSplitsPlugAddresses) {
  struct Case {
    const char* url;
    bool ok;
    const char* plug;
    const char* path;
  };
  const Case cases[] = {
      {"plug://gamemain/ui/login/view.lua", true, "gamemain", "ui/login/view.lua"},
      {"plug://gamemain/", true, "gamemain", ""},
      {"file:///data/main.lua", true, "", "file:///data/main.lua"},
      {"ui/login", true, "", "ui/login"},
      {"plug://gamemain", false, "", ""},
  };
  for (const Case& c : cases) {
    std::string plug = "stale";
    std::string path = "stale";
    EXPECT_EQ(LuaPluginUtil::ExtractUrl(c.url, plug, path), c.ok) << c.url;
    EXPECT_EQ(plug, c.plug) << c.url;
    EXPECT_EQ(path, c.path) << c.url;
  }
}

TEST_F(LuaPluginUtilTest, ExistFileAcceptsModuleNamesAndScriptExtensions) {
  StartWithGameMain();
  // Dots stand for slashes and a script extension is dropped: "ui.login.txt" has to end at the
  // packed ui/login script.
  for (const char* name : {"ui.login", "ui.login.lua", "ui.login.txt", "ui.login.bytes", "ui/login", "main"}) {
    EXPECT_TRUE(LuaPluginUtil::ExistFile("gamemain", name)) << name;
  }
  EXPECT_FALSE(LuaPluginUtil::ExistFile("gamemain", "ui.absent.lua"));
  EXPECT_FALSE(LuaPluginUtil::ExistFile("nosuch", "main"));
}

TEST_F(LuaPluginUtilTest, ExistFileOfAnAddressNeedsAPlugAddress) {
  StartWithGameMain();
  EXPECT_TRUE(LuaPluginUtil::ExistFile("plug://gamemain/ui.login.lua"));
  EXPECT_FALSE(LuaPluginUtil::ExistFile("plug://gamemain/ui.absent"));
  // A bare name works only with the two-argument form, because here nothing says which plugin to
  // search.
  EXPECT_FALSE(LuaPluginUtil::ExistFile("ui.login"));
  EXPECT_FALSE(LuaPluginUtil::ExistFile("plug://gamemain"));
}

TEST_F(LuaPluginUtilTest, HostEnvironmentOffersTheNativeModules) {
  StartHost();
  // The highest 64-bit value plus 1 has to wrap to the lowest and come back unchanged from
  // packing.
  EXPECT_TRUE(RunLua(R"(
    local long = require "liblualongnumber"
    local bpack = require "libluabpack"
    local bit = require "libluabitwise"
    assert(bpack.bunpack("l", bpack.bpack("l", long.new("9223372036854775807") + 1)) == long.new(math.mininteger))
    assert(bit.band(0xff, 0x0f) == 0x0f)
  )"));
}

// The map is kept for the whole process, so its life is followed in one sequence.
TEST_F(LuaPluginUtilTest, ReferenceCacheRetriesUntilLoadedThenKeepsTheMap) {
  StartHost();
  EXPECT_EQ(LuaReferenceCache::dict(), nullptr);
  EXPECT_EQ(LuaReferenceCache::GUIDToPath("a1b2"), std::nullopt);
  EXPECT_TRUE(log_.Contains("cannot load Assets/refCache.json"));

  // The value 7 is a number, not text, so the whole table is refused. That failure must not be
  // remembered, or the good file below would never be read.
  PackScriptBundles({{"refcache", "Assets", {}, {{"Assets/refCache.json", R"({"a1b2": 7})"}}}});
  ASSERT_TRUE(LoadScriptBundles());
  EXPECT_EQ(LuaReferenceCache::dict(), nullptr);
  EXPECT_TRUE(log_.Contains("is not a JSON object of texts"));
  qv::GameResLoader::INSTANCE()->UnLoadAssetBundleGroup(qv::LuaManager::LUA_MANIFEST);

  PackScriptBundles(
      {{"refcache", "Assets", {}, {{"Assets/refCache.json", R"({"a1b2": "Assets/LuaPlugins/gamemain/ui.lua"})"}}}});
  ASSERT_TRUE(LoadScriptBundles());
  EXPECT_EQ(LuaReferenceCache::GUIDToPath("a1b2"), "Assets/LuaPlugins/gamemain/ui.lua");
  EXPECT_EQ(LuaReferenceCache::GUIDToPath("ffff"), std::nullopt);
  EXPECT_TRUE(log_.Contains("no script recorded for GUID ffff"));

  // Read once: the table stays after its bundle is gone.
  qv::GameResLoader::INSTANCE()->UnLoadAssetBundleGroup(qv::LuaManager::LUA_MANIFEST);
  EXPECT_EQ(LuaReferenceCache::GUIDToPath("a1b2"), "Assets/LuaPlugins/gamemain/ui.lua");
}

}  // namespace
