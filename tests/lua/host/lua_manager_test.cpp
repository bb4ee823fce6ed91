/*
 * Takes LuaManager through setup, plugin launch, unload, reset and destruction and checks what
 * each step leaves behind. Lua globals count script runs and start afresh with a new Lua state,
 * while a file written by the plugins' `__unload` functions survives it. A restart of the boot
 * shows in the log, in removed version data and in the marker object of scene 0. Most tests begin
 * with StartWithPlugins, which loads the bundles but launches nothing.
 */
#include "lua/lua_manager.h"

#include <gmock/gmock.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <thread>

#include "engine/assets/resources.h"
#include "engine/core/engine.h"
#include "engine/core/facades.h"
#include "engine/luart/lua_environment.h"
#include "engine/luart/lua_ref.h"
#include "lua/lua_hooks.h"
#include "lua/register_types.h"
#include "lua_host_fixture.h"
#include "resources/game_res_loader.h"
#include "services/database/game_local_db.h"
#include "services/game_state/game_state.h"
#include "services/reports/game_reporter.h"
#include "services/utils/c_utils.h"
#include "support/loopback_server.h"

namespace {

using luahost::LuaHostTest;
using luahost::Plugin;
using luahost::PluginDir;
using qv::LuaManager;
using testing::HasSubstr;

class LuaManagerTest : public LuaHostTest {
 protected:
  // A plugin whose main script counts its runs in `launches`, registers itself and, when
  // unloaded, appends its name to a file that outlives the Lua state.
  luahost::ScriptBundle CountingPlugin(const std::string& name) {
    // The name is put in as a quoted key, so a name with a dot such as "extra.bundle" still gives
    // valid Lua. The launch calls the global `main` after the script has run, which `mainRuns`
    // counts. The file is opened for appending, so several unloads add up in it.
    return Plugin(name,
                  "launches = (launches or 0) + 1\n"
                  "plugins['" +
                      name +
                      "'] = { __unload = function()\n"
                      "  local f = io.open('" +
                      UnloadLogPath() + "', 'a'); f:write('" + name +
                      ";'); f:close()\n"
                      "end }\n"
                      "function main() mainRuns = (mainRuns or 0) + 1 end\n");
  }
  std::string UnloadLogPath() const { return (temp_ / "unloaded.txt").string(); }
  std::string UnloadLog() const { return qvtest::ReadFile(UnloadLogPath()); }
  std::filesystem::path VersionPackage() const {
    return std::filesystem::path(engine::Application::persistentDataPath()) / "AssetBundles.json";
  }
  bool StartUpSceneLoaded() {
    // Advances the engine by one frame so that a requested scene load can take effect; the call is
    // therefore not a pure query.
    Frames(1);
    return engine::GameObject::Find("StartUpMarker") != nullptr;
  }
};

TEST_F(LuaManagerTest, InstanceIsOneObjectKeptAcrossSceneLoadsUntilDestroyed) {
  LuaManager* host = LuaManager::INSTANCE();
  EXPECT_EQ(host->gameObject()->name(), "LuaManager");
  EXPECT_EQ(LuaManager::INSTANCE(), host);
  engine().LoadScene(0);
  Frames(1);
  // Shows that the scene really was loaded, without which the host's survival would prove nothing.
  ASSERT_NE(engine::GameObject::Find("StartUpMarker"), nullptr);
  EXPECT_EQ(LuaManager::INSTANCE(), host);

  LuaManager::Destroy();
  EXPECT_EQ(engine::GameObject::Find("LuaManager"), nullptr);
  EXPECT_FALSE(LuaManager::IsLuaReady());
  // Destroy does not bar a later host: asking for the instance again makes a new one.
  EXPECT_NE(LuaManager::INSTANCE(), nullptr);
}

TEST_F(LuaManagerTest, SetupCompletesInALaterFrameAndASecondSetupMakesNoNewEnvironment) {
  const engine::Routine setup = LuaManager::Setup();
  // The Lua state exists at once, but the host counts as initialized only after the routine has
  // finished in a later frame.
  EXPECT_TRUE(LuaManager::IsLuaReady());
  EXPECT_FALSE(LuaManager::isInited());
  EXPECT_FALSE(setup.done());
  // A second call while the first is under way waits for the same environment.
  const engine::Routine early = LuaManager::Setup();
  // Taken while both setups are under way and compared at the end, to show that no later call
  // replaced the state.
  lua_State* state = LuaManager::L();
  ASSERT_TRUE(FramesUntil([&] { return setup.done(); }));
  EXPECT_TRUE(LuaManager::isInited());
  EXPECT_TRUE(early.done());

  const engine::Routine again = LuaManager::Setup();
  // With the environment ready, the routine is done on return and needs no frame.
  EXPECT_TRUE(again.done());
  EXPECT_EQ(LuaManager::L(), state);
}

TEST_F(LuaManagerTest, ResetDuringSetupEndsTheWaitingRoutine) {
  const engine::Routine setup = LuaManager::Setup();
  LuaManager::Reset();
  Frames(1);
  // A routine that stayed open would keep its waiting caller for ever. Done does not mean success
  // here, as the next check shows.
  EXPECT_TRUE(setup.done());
  EXPECT_FALSE(LuaManager::isInited());
  StartHost();
}

TEST_F(LuaManagerTest, LaunchRunsTheMainScriptOnceUntilThePluginIsUnloaded) {
  StartWithPlugins({CountingPlugin("gamemain")});
  EXPECT_TRUE(LuaManager::LaunchPlugin("gamemain"));
  ASSERT_TRUE(RunLua("launchText = tostring(launches) .. '/' .. tostring(mainRuns)"));
  EXPECT_EQ(GlobalText("launchText"), "1/1");
  EXPECT_TRUE(LuaManager::INSTANCE()->IsPluginLoaded("gamemain"));

  // The plugin is already registered, so the launch reports success without running the script;
  // the counter stays at 1.
  EXPECT_TRUE(LuaManager::LaunchPlugin("gamemain"));
  ASSERT_TRUE(RunLua("launchText = tostring(launches)"));
  EXPECT_EQ(GlobalText("launchText"), "1");

  // Relaunch unloads first and then runs the script in the same Lua state, so `launches` goes on
  // from 1 to 2.
  LuaManager::Relaunch("gamemain");
  EXPECT_EQ(UnloadLog(), "gamemain;");
  ASSERT_TRUE(RunLua("launchText = tostring(launches)"));
  EXPECT_EQ(GlobalText("launchText"), "2");
}

TEST_F(LuaManagerTest, FailedLaunchRestartsTheBoot) {
  StartWithPlugins({CountingPlugin("gamemain"), CountingPlugin("extra")});
  ASSERT_TRUE(LuaManager::LaunchPlugin("gamemain"));
  ASSERT_TRUE(LuaManager::LaunchPlugin("extra"));
  // Version file and stored version are planted so that their removal by the failed launch can be
  // seen.
  qvtest::WriteFile(VersionPackage(), "{}");
  qv::GameLocalDB::INSTANCE()->SetValue("PreLoadVersion", "1.0.7");

  EXPECT_FALSE(LuaManager::LaunchPlugin("nosuch"));
  EXPECT_TRUE(log_.Contains("Can not find a plugin named nosuch"));
  EXPECT_FALSE(std::filesystem::exists(VersionPackage()));
  EXPECT_EQ(qv::GameLocalDB::INSTANCE()->GetValue("PreLoadVersion"), "");
  // Checked one by one, so the test does not depend on the order in which the plugins are
  // unloaded.
  EXPECT_THAT(UnloadLog(), HasSubstr("gamemain;"));
  EXPECT_THAT(UnloadLog(), HasSubstr("extra;"));
  EXPECT_FALSE(LuaManager::INSTANCE()->IsPluginLoaded("gamemain"));
  // Either no group or an empty one is accepted as unloaded.
  const auto names = qv::GameResLoader::INSTANCE()->GetGroupAllBundleNames(LuaManager::LUA_MANIFEST);
  EXPECT_TRUE(!names || names->empty());
  EXPECT_TRUE(StartUpSceneLoaded());
}

// A plugin that never launches would restart the boot for ever: the third failure in a row
// stops, and a launch that succeeds starts the count again.
TEST_F(LuaManagerTest, ThreeFailedLaunchesInARowStopTheBootRestart) {
  StartWithPlugins({CountingPlugin("gamemain")});
  EXPECT_FALSE(LuaManager::LaunchPlugin("nosuch"));
  EXPECT_FALSE(LuaManager::LaunchPlugin("nosuch"));
  // The restarts dropped the script bundles, so they must be loaded again before a launch can
  // succeed.
  ASSERT_TRUE(LoadScriptBundles());
  ASSERT_TRUE(LuaManager::LaunchPlugin("gamemain"));
  EXPECT_EQ(log_.Count("restarting the boot"), 2);
  EXPECT_FALSE(LuaManager::LaunchPlugin("nosuch"));
  EXPECT_FALSE(LuaManager::LaunchPlugin("nosuch"));
  // Two restarts came before the good launch and two after it. Without the new count, the first
  // failure after that launch would have been the third and logged no restart.
  EXPECT_EQ(log_.Count("restarting the boot"), 4);
  EXPECT_FALSE(LuaManager::BootRestartsExhausted()) << "two failures since the last launch";
  // Also runs the frame that finishes the last restart, so the marker destroyed below cannot come
  // back from it.
  ASSERT_TRUE(StartUpSceneLoaded());

  // With the marker gone, it could reappear only through another load of scene 0.
  engine::DestroyImmediate(engine::GameObject::Find("StartUpMarker"));
  qvtest::WriteFile(VersionPackage(), "{}");
  // Drops the four earlier restart lines, so the count of 0 below covers just the third failure.
  log_.Clear();
  EXPECT_FALSE(LuaManager::LaunchPlugin("nosuch"));
  EXPECT_TRUE(LuaManager::BootRestartsExhausted());
  EXPECT_EQ(log_.Count("restarting the boot"), 0);
  const auto lines = log_.lines();
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const engine::LogRecorder::Line& line) {
    return line.type == engine::LogType::Error &&
           line.condition == "LaunchPlugin failed: nosuch, 3 failed launches in a row; the boot is not restarted again";
  }));
  EXPECT_FALSE(StartUpSceneLoaded()) << "no restart";
  EXPECT_FALSE(std::filesystem::exists(VersionPackage())) << "the next start still fetches fresh version data";
}

// Each way a main script can fail to run ends in the boot restart, compile errors included.
TEST_F(LuaManagerTest, MainScriptsThatDoNotRunRestartTheBoot) {
  struct Case {
    const char* name;
    const char* main;
    const char* logged;
  };
  // Each case adds one failed launch with no success in between. Two stay below the limit of three
  // in a row; a third case would need a successful launch before it, or its restart would not
  // happen.
  const Case cases[] = {
      {"broken", "this is not lua", "syntax error"},
      {"raising", "error('main blew up')", "main blew up"},
  };
  StartWithPlugins({Plugin("broken", cases[0].main), Plugin("raising", cases[1].main)});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log_.Clear();
    EXPECT_FALSE(LuaManager::INSTANCE()->DoFile("plug://" + std::string(c.name) + "/main.lua"));
    EXPECT_FALSE(LuaManager::LaunchPlugin(c.name));
    EXPECT_TRUE(log_.Contains(c.logged));
    EXPECT_TRUE(StartUpSceneLoaded());
    // The restart unloaded the script bundles; the next case needs them again.
    ASSERT_TRUE(LoadScriptBundles());
  }
}

TEST_F(LuaManagerTest, ScriptErrorsReachTheErrorReporterWithTheirTraceback) {
  // The handler runs on a server thread: the mutex guards `body`, and the atomic flag lets the
  // frame loop poll without taking the lock.
  std::mutex mutex;
  std::string body;
  std::atomic<bool> received{false};
  qvtest::LoopbackServer server;
  server.routes().Post("/report", [&](const httplib::Request& request, httplib::Response& response) {
    std::lock_guard lock(mutex);
    body = request.body;
    received = true;
    response.set_content("ok", "text/plain");
  });
  server.Start();
  // Set before the host starts, so the address is in place when the script error occurs.
  qv::GameReporter::set_HttpReportUrl(server.Url("/report"));
  StartHost();

  EXPECT_FALSE(RunLua("local function inner() error('reported failure') end inner()"));
  ASSERT_TRUE(FramesUntil([&] {
    // Test frames can pass much faster than a web request; the pause stretches the 600 tries of
    // FramesUntil to at least 1.2 s.
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return received.load();
  }));
  // The accepted report is remembered, so the same error is not sent again.
  EXPECT_TRUE(FramesUntil([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return qv::GameReporter::INSTANCE()->reportCacheSize() == 1;
  }));
  std::lock_guard lock(mutex);
  EXPECT_THAT(body, HasSubstr("reported"));
  EXPECT_THAT(body, HasSubstr("traceback"));
  EXPECT_THAT(body, HasSubstr("device="));
  // The address is set through a static call, so it is cleared to keep it from reaching past this
  // test's server.
  qv::GameReporter::set_HttpReportUrl("");
  // The engine's web connections go before the server, which would otherwise wait them out.
  engine_.reset();
}

TEST_F(LuaManagerTest, ResetClosesTheEnvironmentAndTheNextBootRunsEverythingAgain) {
  StartWithPlugins({CountingPlugin("gamemain")});
  ASSERT_TRUE(LuaManager::LaunchPlugin("gamemain"));
  // An empty function is enough, since only its presence is checked after the reset.
  qv::GameState::Current().onApplicationQuit = [] {};

  LuaManager::Reset();
  EXPECT_EQ(UnloadLog(), "gamemain;");
  EXPECT_FALSE(LuaManager::IsLuaReady());
  EXPECT_FALSE(LuaManager::isInited());
  EXPECT_FALSE(LuaManager::IsPluginEnvInited());
  EXPECT_FALSE(qv::GameState::Current().onApplicationQuit);
  // Unlike Destroy, Reset keeps the host object and closes only what it holds.
  EXPECT_NE(engine::GameObject::Find("LuaManager"), nullptr);

  StartHost();
  // The bundles are not loaded again here: Reset leaves them in place, but the plugin environment
  // has to run anew in the new state.
  LuaManager::LoadPluginEnv();
  ASSERT_TRUE(LuaManager::LaunchPlugin("gamemain"));
  ASSERT_TRUE(RunLua("runs = tostring(envRuns) .. '/' .. tostring(launches)"));
  // Both counters lived in the old state. Had it been kept, the text would read 2/2.
  EXPECT_EQ(GlobalText("runs"), "1/1");
}

TEST_F(LuaManagerTest, DestroyLuaSvrKeepsCallbacksAndDestroyForgetsThem) {
  StartWithPlugins({CountingPlugin("gamemain")});
  ASSERT_TRUE(LuaManager::LaunchPlugin("gamemain"));
  qv::GameState::Current().onApplicationFocus = [](bool) {};
  LuaManager::INSTANCE()->DestroyLuaSvr();
  // DestroyLuaSvr closes the state without calling `__unload`, so nothing is written and the focus
  // callback stays set.
  EXPECT_EQ(UnloadLog(), "");
  EXPECT_FALSE(LuaManager::IsLuaReady());
  EXPECT_TRUE(qv::GameState::Current().onApplicationFocus);

  StartHost();
  LuaManager::LoadPluginEnv();
  ASSERT_TRUE(LuaManager::LaunchPlugin("gamemain"));
  LuaManager::Destroy();
  // The name appears once, from Destroy alone; the first shutdown added none.
  EXPECT_EQ(UnloadLog(), "gamemain;");
  EXPECT_FALSE(qv::GameState::Current().onApplicationFocus);
}

TEST_F(LuaManagerTest, UnloadRemovesTableEntriesOnlyAndUnloadAllPassesOverOtherKeys) {
  StartHost();
  LuaManager::LoadPluginEnv();
  // Four kinds of entry: a table without `__unload`, a value that is no table, a table under a
  // number key, and a table whose `__unload` raises an error.
  ASSERT_TRUE(
      RunLua("plugins.plain = {}\n"
             "plugins.flag = true\n"
             "plugins[1] = { __unload = function() numbered = 'unloaded' end }\n"
             "plugins.noisy = { __unload = function() error('unload failed') end }\n"));
  LuaManager* host = LuaManager::INSTANCE();
  LuaManager::Unload("plain");
  LuaManager::Unload("flag");
  // A name without an entry is passed over.
  LuaManager::Unload("missing");
  EXPECT_FALSE(host->IsPluginLoaded("plain"));
  // An entry that is not a table still counts as loaded, although Unload will not remove it.
  EXPECT_TRUE(host->IsPluginLoaded("flag"));

  LuaManager::UnloadAll();
  EXPECT_FALSE(host->IsPluginLoaded("noisy"));  // its failing unload is reported, the entry still goes
  EXPECT_TRUE(log_.Contains("unload failed"));
  // UnloadAll skips the number key, so its `__unload` never set this global.
  EXPECT_EQ(GlobalText("numbered"), std::nullopt);
  EXPECT_TRUE(host->IsPluginLoaded("flag"));
}

TEST_F(LuaManagerTest, PluginEnvWithoutRegistryTableRunsAgainAndLaunchesAlwaysRun) {
  // Replaces the fixture's script before the host starts. `plugins` becomes a number, so there is
  // no registry table to enter plugins in.
  engine::Resources::Register("LuaEnv/plugin", "envRuns = (envRuns or 0) + 1\nplugins = 5\n");
  StartHost();
  PackScriptBundles({Plugin("gamemain", "launches = (launches or 0) + 1")});
  ASSERT_TRUE(LoadScriptBundles());
  LuaManager::LoadPluginEnv();
  EXPECT_FALSE(LuaManager::IsPluginEnvInited());
  // The first run did not count as initialized, so this call runs the script again instead of
  // returning early.
  LuaManager::LoadPluginEnv();
  ASSERT_TRUE(LuaManager::LaunchPlugin("gamemain"));
  ASSERT_TRUE(LuaManager::LaunchPlugin("gamemain"));
  ASSERT_TRUE(RunLua("runs = tostring(envRuns) .. '/' .. tostring(launches)"));
  // The environment ran twice, and so did the main script: without a registry the second launch
  // cannot tell that the plugin is already there.
  EXPECT_EQ(GlobalText("runs"), "2/2");
}

TEST_F(LuaManagerTest, FindLuaVarGivesReferenceValuesAndUseFileCallsUse) {
  StartWithPlugins({Plugin("gamemain",
                           "plugins.gamemain = { Login = {}, count = 3, title = 'x',\n"
                           "  use = function(path) used = path end }\n")});
  ASSERT_TRUE(LuaManager::LaunchPlugin("gamemain"));
  // Tables and functions come back as a set value; numbers, texts and absent fields come back
  // empty.
  EXPECT_TRUE(LuaManager::FindLuaVar("gamemain", "Login"));
  EXPECT_TRUE(LuaManager::FindLuaVar("gamemain", "use"));
  EXPECT_FALSE(LuaManager::FindLuaVar("gamemain", "count"));
  EXPECT_FALSE(LuaManager::FindLuaVar("gamemain", "title"));
  EXPECT_FALSE(LuaManager::FindLuaVar("gamemain", "absent"));
  // An absent field of a known plugin is not reported; only an unknown plugin is.
  EXPECT_FALSE(log_.Contains("Can not find plugin named"));
  EXPECT_FALSE(LuaManager::FindLuaVar("nosuch", "Login"));
  EXPECT_TRUE(log_.Contains("Can not find plugin named : nosuch"));

  LuaManager::UseFile("gamemain", "login");
  EXPECT_EQ(GlobalText("used"), "login");
  // The one-argument form takes both names from the path: plugin "gamemain" and file "battle",
  // without its extension.
  LuaManager::UseFile(PluginDir("gamemain") + "/battle.lua");
  EXPECT_EQ(GlobalText("used"), "battle");
  // No `use` is called for an unknown plugin, so the value of the call before remains.
  LuaManager::UseFile("nosuch", "login");
  EXPECT_EQ(GlobalText("used"), "battle");
}

TEST_F(LuaManagerTest, ExtractFullpathWalksUpToAPluginDirectory) {
  StartWithPlugins({CountingPlugin("gamemain")});
  struct Case {
    std::string path, plugin, file;
  };
  // Only the last extension is cut, so "login.lua.bytes" gives "login.lua". The walk goes up until
  // the parent is a plugin directory, and the name reached last is the file.
  // "Other/place/file.lua" meets none and ends at its topmost name, "Other".
  const Case cases[] = {
      {PluginDir("gamemain") + "/login.lua", "gamemain", "login"},
      {PluginDir("gamemain") + "/login.lua.bytes", "gamemain", "login.lua"},
      // Below a subdirectory the name found is the subdirectory's.
      {PluginDir("gamemain") + "/ui/login.lua", "gamemain", "ui"},
      {"Other/place/file.lua", "", "Other"},
      {"file.lua", "", "file"},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    // Filled beforehand to show that both outputs are overwritten even when nothing is found.
    std::string plugin = "stale", file = "stale";
    LuaManager::ExtractFullpath(c.path, plugin, file);
    EXPECT_EQ(plugin, c.plugin) << c.path;
    EXPECT_EQ(file, c.file) << c.path;
  }
}

TEST_F(LuaManagerTest, PluginListLeavesOutTheReferenceBundleAndTheBundleExtension) {
  StartWithPlugins({CountingPlugin("gamemain"),
                    {"refcache", "Assets/RefCache", {}, {{"Assets/RefCache/refCache.json", "{}"}}},
                    CountingPlugin("battle"),
                    CountingPlugin("extra.bundle")});
  // The names come in the order in which the bundles were packed.
  EXPECT_EQ(LuaManager::INSTANCE()->GetPluginList(false), (std::vector<std::string>{"gamemain", "battle", "extra"}));
  EXPECT_EQ(LuaManager::INSTANCE()->GetPluginList(true), LuaManager::INSTANCE()->GetPluginList(false));

  LuaManager::INSTANCE()->LaunchAllPlugin();
  // The counter is still readable after the failed launch of "extra", because a boot restart keeps
  // the Lua state.
  ASSERT_TRUE(RunLua("launchText = tostring(launches)"));
  EXPECT_EQ(GlobalText("launchText"), "2");  // "extra" names no plugin: its launch restarts the boot
  EXPECT_TRUE(StartUpSceneLoaded());
}

TEST_F(LuaManagerTest, FocusAndQuitHooksCallTheScriptCallbacks) {
  // The host must exist first, since it is what passes the engine's focus and quit events on to
  // the callbacks.
  LuaManager::INSTANCE();
  engine().SetApplicationFocus(false);  // no callback: nothing happens

  std::vector<bool> focus;
  qv::GameState::Current().onApplicationFocus = [&](bool f) { focus.push_back(f); };
  engine().SetApplicationFocus(true);
  engine().SetApplicationFocus(false);
  EXPECT_EQ(focus, (std::vector<bool>{true, false}));

  qv::GameState::Current().GameRunning = true;
  bool runningDuringQuit = false;
  // Samples the flag inside the callback: scripts must still see the game running, and it is
  // cleared only afterwards.
  qv::GameState::Current().onApplicationQuit = [&] { runningDuringQuit = qv::GameState::Current().GameRunning; };
  engine().Quit();
  EXPECT_TRUE(runningDuringQuit);
  EXPECT_FALSE(qv::GameState::Current().GameRunning);
}

TEST_F(LuaManagerTest, AHostPlacedInASceneBootsByItselfWithItsFields) {
  // Lies outside the default plugin folder, so the plugin can be found only through the search
  // path set in the scene.
  const std::string folder = "Assets/Scripts/gamemain";
  // Packed before the scene loads, because the host then boots and loads its bundles with no
  // further call from the test.
  PackScriptBundles({{"gamemain", folder, {{folder + "/main", "booted = 'yes'"}}, {}}});
  // The scene names its component by type, so the types have to be registered before it is loaded.
  qv::RegisterLuaTypes();
  engine().LoadSceneFromJson("Main", R"({"objects": [{"name": "Host", "components": [{"type": "LuaManager",
      "fields": {"mode": 1, "pluginSearchPathInEditor": ["Assets/Scripts"], "autoBoot": true,
                 "autoBootPlugin": "gamemain"}}]}]})",
                             engine::LoadSceneMode::Single);
  // Returns the component placed in the scene instead of making an object named "LuaManager".
  LuaManager* host = LuaManager::INSTANCE();
  EXPECT_EQ(host->gameObject()->name(), "Host");
  EXPECT_EQ(host->mode, qv::LuaRunMode::AssetBundle);
  // No routine is at hand to wait for, so the global set by the main script serves as the sign
  // that the boot is over.
  ASSERT_TRUE(FramesUntil([&] { return GlobalText("booted").has_value(); }));
  EXPECT_EQ(LuaManager::SearchPluginPath("gamemain"), "Assets/Scripts/gamemain");
}

TEST_F(LuaManagerTest, SystemGCCollectsTheLuaStateToo) {
  qv::InstallLuaHooks();
  qv::CUtils::SystemGC();
  EXPECT_EQ(engine::GameObject::Find("LuaManager"), nullptr) << "without a host it makes none";

  StartHost();
  // Automatic collection stopped, so only a full collection finalizes the dropped table.
  ASSERT_TRUE(
      RunLua("collectgarbage('stop')\n"
             "setmetatable({}, {__gc = function() collected = 'yes' end})"));
  // Nothing refers to the table any more, so the collection that the installed hook runs in the
  // Lua state calls its `__gc` function.
  qv::CUtils::SystemGC();
  EXPECT_EQ(GlobalText("collected"), "yes");
}

}  // namespace
