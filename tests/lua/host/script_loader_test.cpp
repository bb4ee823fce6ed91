#include "lua/lua_manager.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "boot/settings/game_build_setting.h"
#include "engine/assets/resources.h"
#include "engine/core/log.h"
#include "lua/signed_script.h"
#include "lua_host_fixture.h"
#include "services/crypto/game_security.h"

namespace {

using luahost::LuaHostTest;
using luahost::Plugin;
using luahost::PluginDir;
using qv::LuaManager;

// Counts error lines alone; warnings and plain messages do not disturb the tests that expect zero
// or one.
int ErrorCount(const engine::LogRecorder& log) {
  int errors = 0;
  for (const auto& line : log.lines()) errors += line.type == engine::LogType::Error ? 1 : 0;
  return errors;
}

// A signed file of `script` with one character of its payload changed.
std::string TamperedFile(const std::string& script, const qvsign::ScriptKeys& keys) {
  const std::vector<uint8_t> bytes(script.begin(), script.end());
  std::vector<uint8_t> file =
      qv::WriteSignedScript(bytes, *qv::GameSecurity::LoadRSAFromPrivateKey(keys.privateKey), keys.scriptKey);
  // The replacement must differ from the old character: an 'A' becomes 'B', anything else becomes
  // 'A'. The file keeps its length, so only the content no longer matches the signature.
  file.back() = file.back() == 'A' ? 'B' : 'A';
  return {file.begin(), file.end()};
}

class ScriptLoaderTest : public LuaHostTest {
 protected:
  // Starts the host with two bundles. "gamemain" has a main script, a nested script and two
  // damaged files; "refcache" holds one JSON file and no main script, so it gets no entry in the
  // path cache.
  void StartWithGameMain() {
    luahost::ScriptBundle gamemain = Plugin("gamemain", "return 'main'");
    gamemain.scripts[PluginDir("gamemain") + "/ui/login"] = "return 'login'";
    gamemain.rawFiles[PluginDir("gamemain") + "/tampered.lua.bytes"] = TamperedFile("return 1", Keys());
    // The length is given because the literal contains zero bytes; without it the string would end
    // after the first byte.
    gamemain.rawFiles[PluginDir("gamemain") + "/short.lua.bytes"] = std::string("\xff\0\0\0abc", 7);
    StartWithPlugins({gamemain, {"refcache", "Assets/RefCache", {}, {{"Assets/RefCache/refCache.json", "{}"}}}});
  }
  std::optional<std::string> Load(std::string_view name) { return LuaManager::INSTANCE()->LoadFile(name); }
};

TEST_F(ScriptLoaderTest, PluginNamesReadTheSignedFilesOfTheScriptBundles) {
  StartWithGameMain();
  // One file under three spellings: the ending may be ".lua", ".txt" or absent, and the plugin
  // name may differ in case.
  for (const char* name : {"plug://gamemain/main.lua", "plug://gamemain/main", "plug://GameMain/main.txt"}) {
    EXPECT_EQ(Load(name), "return 'main'") << name;
  }
  // Dots in the script part stand for folders, so "ui.login" reads "ui/login". In the next form
  // the ".lua" ending has to come off first, or it would become a folder level too.
  EXPECT_EQ(Load("plug://gamemain/ui.login"), "return 'login'");
  EXPECT_EQ(Load("plug://gamemain/ui.login.lua"), "return 'login'");
  EXPECT_EQ(ErrorCount(log_), 0);
}

TEST_F(ScriptLoaderTest, BadPluginNamesGiveNoneWithTheirLogLines) {
  StartWithGameMain();
  struct Case {
    const char* name;
    const char* logged;
  };
  // In order: no script part, an unknown plugin, a bundle without a main script, a script the
  // plugin lacks, and a file too short for what it announces.
  const Case cases[] = {
      {"plug://gamemain", "error"},
      {"plug://nosuch/main", "Can not find a plugin named nosuch"},
      {"plug://refcache/main", "Can not find a plugin named refcache"},
      {"plug://gamemain/absent", "absent.lua.bytes"},
      {"plug://gamemain/short", "past the end"},
  };
  for (const Case& c : cases) {
    // Cleared for each case, so that the single error counted belongs to this name.
    log_.Clear();
    EXPECT_EQ(Load(c.name), std::nullopt) << c.name;
    EXPECT_EQ(ErrorCount(log_), 1) << c.name;
    EXPECT_TRUE(log_.Contains(c.logged)) << c.name;
  }
}

TEST_F(ScriptLoaderTest, AFileThatIsNotOursIsRefusedSilently) {
  StartWithGameMain();
  log_.Clear();
  EXPECT_EQ(LuaManager::INSTANCE()->LoadFileFromPlugin("gamemain", "tampered"), std::nullopt);
  EXPECT_EQ(ErrorCount(log_), 0);
}

TEST_F(ScriptLoaderTest, OtherNamesReadBuiltInResources) {
  engine::Resources::Register("ui/strings", "return 'strings'");
  LuaManager* host = LuaManager::INSTANCE();
  EXPECT_EQ(host->LoadFile("ui.strings"), "return 'strings'");
  EXPECT_EQ(host->LoadFile("ui/strings.txt"), "return 'strings'");
  // A missing resource becomes an empty text here, which fails the match instead of reading an
  // empty optional.
  EXPECT_THAT(host->LoadFile("LuaEnv/plugin.txt").value_or(""), testing::HasSubstr("plugins"));
  EXPECT_EQ(host->LoadFile("no.such.resource"), std::nullopt);
}

// Unsigned script files of the device, by path and by require, in both kinds of build.
class DeviceScriptTest : public ScriptLoaderTest {
 protected:
  // The build settings of a package built as a development build or not.
  void Package(bool development) {
    // The settings object goes before the new resource is registered and the host starts; one that
    // survived would keep the values it was built with.
    engine::DestroyImmediate(qv::GameBuildSetting::INSTANCE());
    engine::Resources::Register(
        "buildSetting",
        nlohmann::json{{"luaKey", Keys().scriptKey}, {"luaPublicKey", Keys().publicKey}, {"development", development}}
            .dump());
    // The script leaves two traces: the global shows that it ran, the returned text shows what
    // require handed back.
    qvtest::WriteFile(folder_ + "/boot.lua", "ranFromDisk = 'yes'\nreturn 'from disk'");
    StartHost();
  }
  // Counts the lines that have both this type and this text; each comparison adds 0 or 1.
  int Logged(engine::LogType type, const std::string& text) const {
    int n = 0;
    for (const auto& line : log_.lines()) n += line.type == type && line.condition.find(text) != std::string::npos;
    return n;
  }
  // Must stay declared before path_, which is built from it, as members are initialised in
  // declaration order.
  const std::string folder_ = temp_.str() + "/scripts";
  const std::string path_ = folder_ + "/boot.lua";
};

TEST_F(DeviceScriptTest, AReleaseBuildRefusesThemAndSaysWhy) {
  Package(false);
  LuaManager* host = LuaManager::INSTANCE();
  EXPECT_EQ(host->LoadFile("file://" + path_), std::nullopt);
  EXPECT_EQ(Logged(engine::LogType::Error, "unsigned script \"" + path_ + "\" refused"), 1);
  EXPECT_FALSE(RunLua("value = require('file://" + folder_ + "/boot')"));
  EXPECT_EQ(GlobalText("ranFromDisk"), std::nullopt) << "required, and refused too";
  // One refusal from LoadFile and one from require.
  EXPECT_EQ(Logged(engine::LogType::Error, "refused"), 2);

  qv::GameBuildSetting::set_development(true);  // as a script may, for the running application
  EXPECT_EQ(host->LoadFile("file://" + path_), std::nullopt) << "only the package decides";
}

TEST_F(DeviceScriptTest, ADevelopmentBuildLoadsThemAndLogsEachLoad) {
  Package(true);
  LuaManager* host = LuaManager::INSTANCE();
  const std::string loaded = "development build: unsigned script loaded from file \"" + path_ + "\"";
  EXPECT_EQ(host->LoadFile("file://" + path_), "ranFromDisk = 'yes'\nreturn 'from disk'");
  // The dotted form reaches the same file, "scripts.boot" being read as "scripts/boot.lua", and
  // logs the same path, hence two warnings.
  EXPECT_EQ(host->LoadFile("file://" + temp_.str() + "/scripts.boot"), "ranFromDisk = 'yes'\nreturn 'from disk'");
  EXPECT_EQ(Logged(engine::LogType::Warning, loaded), 2);
  ASSERT_TRUE(RunLua("value = require('file://" + folder_ + "/boot')"));
  EXPECT_EQ(GlobalText("value"), "from disk");
  EXPECT_EQ(GlobalText("ranFromDisk"), "yes");
  EXPECT_EQ(Logged(engine::LogType::Warning, loaded), 3);

  log_.Clear();
  EXPECT_EQ(host->LoadFile("file://" + folder_ + "/missing.lua"), std::nullopt);
  EXPECT_TRUE(log_.Contains("missing.lua"));
}

TEST_F(ScriptLoaderTest, RequiresFromScriptsGoThroughTheLoader) {
  // The main script requires another script itself and keeps the result in a global, where the
  // test can read it after DoFile.
  luahost::ScriptBundle gamemain = Plugin("gamemain", "loginValue = require('plug://gamemain/ui.login')");
  gamemain.scripts[PluginDir("gamemain") + "/ui/login"] = "return 'required'";
  StartWithPlugins({gamemain});
  EXPECT_TRUE(LuaManager::INSTANCE()->DoFile("plug://gamemain/main.lua"));
  EXPECT_EQ(GlobalText("loginValue"), "required");
  // A script that is not found makes require raise an error, so the chunk fails.
  EXPECT_FALSE(RunLua("require('plug://gamemain/ui.absent')"));
}

TEST_F(ScriptLoaderTest, PathCacheTakesTheFirstSearchFolderThatHoldsAMainScript) {
  StartHost();
  LuaManager* host = LuaManager::INSTANCE();
  // Has to be set before the bundles load, since the cache is built from these folders in this
  // order.
  host->pluginSearchPathInEditor = {"Assets/First", "Assets/Second"};
  // "dual" holds a main script under both folders.
  const std::map<std::string, std::string> dual{{"Assets/First/dual/main", "return 1"},
                                                {"Assets/Second/dual/main", "return 2"}};
  PackScriptBundles({{"dual", "Assets", dual, {}},
                     {"late", "Assets/Second", {{"Assets/Second/late/main", "return 3"}}, {}},
                     {"none", "Assets/Third", {{"Assets/Third/none/main", "return 4"}}, {}}});
  ASSERT_TRUE(LoadScriptBundles());
  EXPECT_EQ(LuaManager::SearchPluginPath("dual"), "Assets/First/dual");
  EXPECT_EQ(LuaManager::SearchPluginPath("late"), "Assets/Second/late");
  // The bundle is loaded and has a main script, but "Assets/Third" is not among the search
  // folders.
  EXPECT_EQ(LuaManager::SearchPluginPath("none"), std::nullopt);
  EXPECT_EQ(LuaManager::SearchPluginPath("Dual"), std::nullopt);  // the cache's keys are exact
  // The text confirms that reading uses the cached folder: the copy under "Assets/Second" would
  // give "return 2".
  EXPECT_EQ(host->LoadFile("plug://dual/main"), "return 1");
}

TEST_F(ScriptLoaderTest, PathCacheIsEmptyWithoutScriptBundles) {
  LuaManager::INSTANCE()->GeneratePluginPathCache();
  EXPECT_EQ(LuaManager::SearchPluginPath("gamemain"), std::nullopt);
}

TEST_F(ScriptLoaderTest, ExistFileTestsTheSignedFilesOfAPlugin) {
  StartWithGameMain();
  EXPECT_TRUE(LuaManager::ExistFile("gamemain", "ui/login"));
  EXPECT_TRUE(LuaManager::ExistFile("GAMEMAIN", "main"));
  EXPECT_FALSE(LuaManager::ExistFile("gamemain", "ui/absent"));
  // Checked before the next call: a missing script in a known plugin is a quiet false, while an
  // unknown plugin logs a line.
  EXPECT_FALSE(log_.Contains("search failed"));
  EXPECT_FALSE(LuaManager::ExistFile("nosuch", "main"));
  EXPECT_TRUE(log_.Contains("search failed :nosuch:main"));
}

TEST_F(ScriptLoaderTest, GetPluginPathFindsSourceFoldersOnDisk) {
  // The folders stay empty, so a directory of the right name is enough here, with no main script
  // needed. "gamemain" lies under the second search folder, which shows that the search goes on
  // past the first.
  std::filesystem::create_directories(temp_ / "sources/b/gamemain");
  std::filesystem::create_directories(temp_ / "sources/a/other");
  LuaManager::INSTANCE()->pluginSearchPathInEditor = {temp_.str() + "/sources/a", temp_.str() + "/sources/b"};
  EXPECT_EQ(LuaManager::GetPluginPath("gamemain"), temp_.str() + "/sources/b/gamemain");
  EXPECT_EQ(LuaManager::GetPluginPath("other"), temp_.str() + "/sources/a/other");
  EXPECT_EQ(LuaManager::GetPluginPath("absent"), std::nullopt);
  // Existence alone would not reject these: from "sources/b", "../a" leads to "sources/a", which
  // is there. The name itself has to be refused.
  for (const char* unsafe : {"..", "../a", "b/gamemain", ""}) {
    EXPECT_EQ(LuaManager::GetPluginPath(unsafe), std::nullopt) << unsafe;
  }
}

}  // namespace
