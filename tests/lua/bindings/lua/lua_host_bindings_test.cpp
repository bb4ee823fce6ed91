/*
 * Exercises the host bindings from Lua and checks the effects from both sides, through script
 * globals read back as text and through the C++ objects themselves. The fixture adds its binding
 * list on construction, because an environment must be created after that to get the types. Tests
 * then either call StartGame, which boots a host with one plugin and defines `note`, or start the
 * host bare and pack bundles that a script loads. Notes collect in the Lua table `calls`, and
 * Calls joins them so that one comparison covers both content and order.
 */
#include "lua/bindings/lua/lua_host_bindings.h"

#include <gmock/gmock.h>

#include <string>

#include "engine/core/gameobject.h"
#include "engine/luart/lua_class.h"
#include "engine/luart/lua_environment.h"
#include "lua/bindings/engine/engine_bindings.h"
#include "lua/components/lua_behaviour.h"
#include "lua/components/lua_coroutine.h"
#include "lua/host/lua_host_fixture.h"
#include "lua/lua_plugin_util.h"
#include "services/game_state/game_state.h"

namespace {

using luahost::Plugin;
using luahost::PluginDir;
using qv::LuaManager;
using testing::HasSubstr;

// Passed to LuaManager as a function pointer, so it must depend on nothing but the state it is
// given.
void RegisterHostBindings(lua_State* L) {
  // Routine handles come back from LuaManager's routine members; the engine's list binds them.
  qv::Lua_Coroutine::reg(L);
  qv::Lua_LuaCoroutine::reg(L);
  // Needed because the ExecuteWhen test builds a WaitForLateUpdate in script.
  qv::Lua_WaitForLateUpdate::reg(L);
  qv::Lua_LuaManager::reg(L);
  qv::Lua_LuaBehaviour::reg(L);
  qv::Lua_LuaPluginUtil::reg(L);
}

// `use` appends each name it receives, so using "login" and then "shop" leaves uses = {"login",
// "shop"}. The plugin test reads that list to see what UseFile passed on.
constexpr const char* kGameMain = R"lua(
plugins.game = {uses = {}}
function plugins.game.use(file) plugins.game.uses[#plugins.game.uses + 1] = file end
)lua";

class LuaHostBindingsTest : public luahost::LuaHostTest {
 protected:
  // The binding lists belong to the engine; every environment it makes afterwards registers them.
  LuaHostBindingsTest() { LuaManager::AddBindings(&RegisterHostBindings); }
  // `debug` is static and one test turns it on, so without this reset the value would carry over
  // into later tests of the same process.
  ~LuaHostBindingsTest() override { qv::LuaPluginUtil::debug = false; }

  // A failed ASSERT in here returns from this helper only; the calling test carries on with its
  // next line.
  void StartGame() {
    luahost::ScriptBundle game = Plugin("game", kGameMain);
    // An extra script beside main, which the ExistFile checks look up under several spellings.
    game.scripts[PluginDir("game") + "/ui/panel"] = "return {}";
    StartWithPlugins({game});
    ASSERT_TRUE(RunLua("calls = {} function note(text) calls[#calls + 1] = text end"));
  }
  // Runs `code` in protected mode; its error text, or "" when it succeeded.
  std::string Try(const std::string& code) {
    // `code` is placed inside a function body, so a `return` must be its last statement, and
    // reading a property needs `return` because a bare expression is not a Lua statement. Code
    // that does not parse fails this expectation instead of giving an error text, since pcall is
    // never reached. After success `err` holds the text "nil", which is why okText decides the
    // result.
    EXPECT_TRUE(RunLua("local ok, e = pcall(function() " + code + " end) okText = tostring(ok) err = tostring(e)"));
    return GlobalText("okText") == "true" ? "" : GlobalText("err").value_or("<none>");
  }
  // `note` stores its argument unchanged and table.concat accepts only strings and numbers, so
  // noting a boolean directly would end in "<script error>".
  std::string Calls() {
    if (!RunLua("callsText = table.concat(calls, ',')")) return "<script error>";
    return GlobalText("callsText").value_or("<none>");
  }
  // Finds the environment through the running state, so call it only after StartGame or StartHost.
  template <class T>
  void SetGlobal(const std::string& name, const T& value) {
    engine::LuaEnvironment::Of(LuaManager::L())->Globals().Set(name, value);
  }
};

TEST_F(LuaHostBindingsTest, FocusCallbackIsSetAddedAndRemovedButNotRead) {
  StartGame();
  // f and g are globals because later chunks need the very same function values: '-=' has to be
  // given the function that was registered, and a new function with the same body would be a
  // different value.
  ASSERT_TRUE(
      RunLua("f = function(focus) note('f' .. tostring(focus)) end "
             "g = function(focus) note('g' .. tostring(focus)) end "
             "LuaManager.onApplicationFocus = f"));
  engine().SetApplicationFocus(false);
  ASSERT_TRUE(RunLua("LuaManager.onApplicationFocus = {'+=', g}"));
  engine().SetApplicationFocus(true);
  ASSERT_TRUE(RunLua("LuaManager.onApplicationFocus = {'-=', f}"));
  engine().SetApplicationFocus(false);
  ASSERT_TRUE(RunLua("LuaManager.onApplicationFocus = g"));  // a plain function replaces
  engine().SetApplicationFocus(true);
  // Traced by step: f alone gives ffalse; after '+=' both run in the order added, ftrue then
  // gtrue; after '-=' only g is left, gfalse; the plain assignment leaves a single g, so the last
  // change adds one gtrue and not two.
  EXPECT_EQ(Calls(), "ffalse,ftrue,gtrue,gfalse,gtrue");

  EXPECT_THAT(Try("return LuaManager.onApplicationFocus"), HasSubstr("write-only"));
  // Nil is accepted and empties the C++ callback, whereas the number below is rejected with an
  // error.
  ASSERT_TRUE(RunLua("LuaManager.onApplicationFocus = nil"));
  EXPECT_FALSE(qv::GameState::Current().onApplicationFocus);
  EXPECT_THAT(Try("LuaManager.onApplicationFocus = 7"), HasSubstr("expect valid Delegate"));
}

TEST_F(LuaHostBindingsTest, LoadBundlesWithFiveArgumentsGivesTheRoutineHandle) {
  StartHost();
  PackScriptBundles({Plugin("game", kGameMain)});
  // select('#', ...) counts nil arguments as well, so "0" shows that the callback is called with
  // nothing at all. Appending to `loaded` makes a repeated call visible as "xx".
  ASSERT_TRUE(
      RunLua("loaded = '' handle = LuaManager.LoadBundles(nil, nil, nil, {}, function(...) "
             "  loaded = loaded .. 'x' args = tostring(select('#', ...)) end)"));
  ASSERT_TRUE(RunLua("assert(handle ~= nil, 'a routine handle')"));
  ASSERT_TRUE(FramesUntil([&] { return GlobalText("loaded") == "x"; }));
  // Gives a second, unwanted callback time to arrive before the text is compared again.
  Frames(2);
  EXPECT_EQ(GlobalText("loaded"), "x");
  EXPECT_EQ(GlobalText("args"), "0");
  EXPECT_TRUE(LuaManager::ExistFile("game", "main"));
  EXPECT_THAT(Try("LuaManager.LoadBundles(nil, nil, nil, nil, 5)"), HasSubstr("expect valid Delegate"));
}

TEST_F(LuaHostBindingsTest, TheHostIsAComponentWithoutConstructor) {
  StartGame();
  EXPECT_THAT(Try("return LuaManager()"), HasSubstr("LuaManager has no constructor"));
  // The two reads of INSTANCE are separate pushes into Lua, and they must still compare equal.
  ASSERT_TRUE(RunLua("assert(LuaManager.INSTANCE == LuaManager.INSTANCE and LuaManager.INSTANCE ~= nil)"));
}

TEST_F(LuaHostBindingsTest, StaticAndInstanceMembersReadAndWriteTheHost) {
  StartGame();
  // Only `host` is local; the other names are globals so that GlobalText can find them after the
  // chunk ends. The search paths are written as a Lua table and read back through the property, so
  // the joined text covers the conversion in both directions.
  ASSERT_TRUE(RunLua(R"lua(
    manifest = LuaManager.LUA_MANIFEST
    key = LuaManager.LUA_KEY
    ready = tostring(LuaManager.IsLuaReady()) .. tostring(LuaManager.isInited) .. tostring(LuaManager.IsPluginEnvInited)
    runMode = tostring(LuaManager.actualRunMode)
    stateType = type(LuaManager.L)
    LuaManager.GameRunning = true
    local host = LuaManager.INSTANCE
    host.autoBootPlugin = "game"
    host.autoBoot = true
    host.mode = 1
    host.pluginSearchPathInEditor = {"Assets/A", "Assets/B"}
    paths = table.concat(host.pluginSearchPathInEditor, ";")
  )lua"));
  EXPECT_EQ(GlobalText("manifest"), "LuaPlugins");
  EXPECT_EQ(GlobalText("key"), LuaManager::LUA_KEY());
  EXPECT_EQ(GlobalText("ready"), "truetruetrue");
  EXPECT_EQ(GlobalText("runMode"), "1");
  EXPECT_EQ(GlobalText("stateType"), "userdata");
  EXPECT_TRUE(qv::GameState::Current().GameRunning);
  LuaManager* host = LuaManager::INSTANCE();
  EXPECT_EQ(host->autoBootPlugin, "game");
  EXPECT_TRUE(host->autoBoot);
  // Enum members take plain numbers from scripts; the 1 assigned above arrives as AssetBundle.
  EXPECT_EQ(host->mode, qv::LuaRunMode::AssetBundle);
  EXPECT_EQ(GlobalText("paths"), "Assets/A;Assets/B");
  EXPECT_THAT(Try("LuaManager.LUA_MANIFEST = 'x'"), HasSubstr("read-only"));
  EXPECT_THAT(Try("LuaManager.isInited = false"), HasSubstr("read-only"));
}

TEST_F(LuaHostBindingsTest, PluginMembersLaunchFindAndSplit) {
  StartGame();
  // UseFile is called in both of its forms. The one with a full path splits it first, so
  // "Assets/LuaPlugins/game/shop.lua" reaches plugin "game" as "shop", without folder or
  // extension. ExtractFullpath returns the same two parts as two Lua results.
  ASSERT_TRUE(RunLua(R"lua(
    launched = LuaManager.LaunchPlugin("game")
    loaded = LuaManager.INSTANCE:IsPluginLoaded("game")
    local plugin, file = LuaManager.ExtractFullpath("Assets/LuaPlugins/game/login.lua")
    split = plugin .. "|" .. file
    LuaManager.UseFile("game", "login")
    LuaManager.UseFile("Assets/LuaPlugins/game/shop.lua")
    uses = table.concat(LuaManager.FindLuaVar("game", "uses"), ",")
    list = table.concat(LuaManager.INSTANCE:GetPluginList(false), ",")
    exists = tostring(LuaManager.ExistFile("game", "ui/panel")) .. tostring(LuaManager.ExistFile("game", "ui/none"))
    path = tostring(LuaManager.GetPluginPath("game"))
  )lua"));
  ASSERT_TRUE(RunLua("assert(launched == true and loaded == true)"));
  EXPECT_EQ(GlobalText("split"), "game|login");
  EXPECT_EQ(GlobalText("uses"), "login,shop");
  EXPECT_EQ(GlobalText("list"), "game");
  EXPECT_EQ(GlobalText("exists"), "truefalse");
  EXPECT_EQ(GlobalText("path"), "nil");
  // The first call fails on the argument count. The second has an accepted count, but a table does
  // not fit the file parameter.
  EXPECT_THAT(Try("LuaManager.UseFile('a', 'b', 'c')"), HasSubstr("No matched override function to call"));
  EXPECT_THAT(Try("LuaManager.UseFile(1, {})"), HasSubstr("No matched override function to call"));

  ASSERT_TRUE(RunLua("LuaManager.Unload('game') unloaded = tostring(LuaManager.INSTANCE:IsPluginLoaded('game'))"));
  EXPECT_EQ(GlobalText("unloaded"), "false");
}

TEST_F(LuaHostBindingsTest, PluginUtilChoosesExistFileByArgumentCountAndSplitsUrls) {
  StartGame();
  ASSERT_TRUE(RunLua(R"lua(
    local util = LuaPluginUtil()
    made = util ~= nil
    exists = tostring(LuaPluginUtil.ExistFile("game", "ui.panel.lua")) ..
             tostring(LuaPluginUtil.ExistFile("plug://game/ui.panel")) ..
             tostring(LuaPluginUtil.ExistFile("ui.panel"))
    local plug, path = LuaPluginUtil.ExtractUrl("plug://game/ui/panel")
    split = plug .. "|" .. path
    local none, whole = LuaPluginUtil.ExtractUrl("file:///x/y.lua")
    other = "[" .. none .. "]" .. whole
    LuaPluginUtil.debug = true
  )lua"));
  ASSERT_TRUE(RunLua("assert(made)"));
  EXPECT_EQ(GlobalText("exists"), "truetruefalse");
  EXPECT_EQ(GlobalText("split"), "game|ui/panel");
  // A URL with another scheme is no error: the plugin part is empty and the whole text comes back
  // as the path. The brackets make the empty part visible.
  EXPECT_EQ(GlobalText("other"), "[]file:///x/y.lua");
  EXPECT_TRUE(qv::LuaPluginUtil::debug);
  // Unlike a foreign URL, a plug URL that stops after the plugin name raises an error.
  EXPECT_THAT(Try("LuaPluginUtil.ExtractUrl('plug://game')"), HasSubstr("names no file of a plugin"));
  EXPECT_THAT(Try("LuaPluginUtil.ExistFile()"), HasSubstr("No matched override function to call"));
}

TEST_F(LuaHostBindingsTest, UnboundBehaviourReadsNilAndAMissingTableIsTheScriptError) {
  StartGame();
  engine::GameObject* object = engine().CreateGameObject("Host");
  // Added from C++ with no table bound to it, so luaObject has nothing to return and must read as
  // nil instead of raising an error.
  SetGlobal("comp", object->AddComponent<qv::LuaBehaviour>());
  ASSERT_TRUE(RunLua("unbound = comp.luaObject == nil"));
  ASSERT_TRUE(RunLua("assert(unbound)"));
  EXPECT_THAT(Try("comp:__BindLuaTable(nil)"), HasSubstr("LuaObject is null"));
  EXPECT_THAT(Try("return LuaBehaviour()"), HasSubstr("has no constructor"));
}

TEST_F(LuaHostBindingsTest, ExecuteWhenWaitsOnARoutineHandleAndWorksFromACoroutine) {
  StartHost();
  PackScriptBundles({Plugin("game", kGameMain)});
  engine::GameObject* object = engine().CreateGameObject("Runner");
  SetGlobal("co", object->AddComponent<qv::LuaCoroutine>());
  ASSERT_TRUE(RunLua("calls = {} function note(text) calls[#calls + 1] = text end"));
  // The third argument of ExecuteWhen is handed to the callback as p, giving "after load" and
  // "late 1". The second call is made on a coroutine's own lua_State, and the script keeps no
  // reference to that coroutine, so the later callback must not depend on it.
  ASSERT_TRUE(RunLua(R"lua(
    local handle = LuaManager.LoadBundles(nil, nil, nil, nil, function() note("loaded") end)
    co:ExecuteWhen(handle, function(p) note("after " .. p) end, "load")
    coroutine.wrap(function() co:ExecuteWhen(WaitForLateUpdate(), function(p) note("late " .. p) end, 1) end)()
  )lua"));
  ASSERT_TRUE(FramesUntil([&] { return Calls().find("after load") != std::string::npos; }));
  // One snapshot serves both checks. If "loaded" were absent, find would return npos, the largest
  // value, and the order check would fail as it should.
  const std::string calls = Calls();
  EXPECT_LT(calls.find("loaded"), calls.find("after load")) << calls;
  EXPECT_NE(calls.find("late 1"), std::string::npos) << calls;
}

}  // namespace
