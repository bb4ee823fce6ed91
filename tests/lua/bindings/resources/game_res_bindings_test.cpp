/*
 * Drives the GameRes facade and its bundle groups from Lua chunks against packaged test bundles,
 * then checks the outcome through script expressions and through the C++ objects. The fixture
 * queues the bindings, pumps frames until the Lua host is set up, and packages a "Main" manifest.
 * Chunks leave their results in script globals, so a later Run or Eval can pick them up; OpenMain
 * relies on this to hand `group` and `all` to the tests that call it. Asynchronous work is awaited
 * by re-evaluating a Lua condition through RunUntilLua.
 */
#include <gmock/gmock.h>

#include <string>

#include "engine/assets/resources.h"
#include "engine/luart/lua_api.h"
#include "engine/luart/lua_class.h"
#include "lua/bindings/engine/engine_bindings.h"
#include "lua/bindings/resources/resources_bindings.h"
#include "lua/host_lua.h"
#include "lua/lua_manager.h"
#include "resources/game_res/game_res_fixture.h"

namespace gameresbindings {
namespace {

using ::testing::HasSubstr;

// Handed to LuaManager::AddBindings as a callback. The three engine classes are registered only
// when FindClass has no entry for them, while the resource classes below are registered
// unconditionally.
void RegisterGameResBindings(lua_State* L) {
  // The engine types the scripts below reach; another suite's list may have registered them.
  if (engine::lua_detail::FindClass(L, engine::LuaKeyOf<engine::Object>()) == nullptr) qv::Lua_Object::reg(L);
  if (engine::lua_detail::FindClass(L, engine::LuaKeyOf<engine::Behaviour>()) == nullptr) qv::Lua_Behaviour::reg(L);
  if (engine::lua_detail::FindClass(L, engine::LuaKeyOf<engine::Routine>()) == nullptr) qv::Lua_Coroutine::reg(L);
  qv::Lua_TextAsset::reg(L);
  qv::Lua_AssetBundleGroup_Request::reg(L);
  qv::Lua_CrossAssetBundleGroup::reg(L);
  qv::Lua_GameRes::reg(L);
}

// Packaged manifests and a Lua host with the facade bound.
class GameResBindingsTest : public qvtest::GameResTest {
 protected:
  // The bundles are default member initialisers, so they are already built when this body packages
  // them. The bindings are queued before Setup starts.
  GameResBindingsTest() {
    qv::LuaManager::AddBindings(&RegisterGameResBindings);
    const engine::Routine setup = qv::LuaManager::Setup();
    // Setup is a routine that advances with frames. The cap of 600 turns a setup that never
    // finishes into a failed expectation below instead of a hang.
    for (int i = 0; i < 600 && !setup.done(); ++i) Frames(1);
    // EXPECT rather than ASSERT, because a fatal gtest assertion cannot be used in a constructor.
    EXPECT_TRUE(qv::LuaManager::isInited());
    PackageManifest("Main", {ui_, maps_});
  }
  // Runs before the base fixture's destructor, so the Lua host goes down first. It is skipped when
  // engine_ is already empty.
  ~GameResBindingsTest() override {
    if (engine_) qv::LuaManager::Destroy();
  }

  bool Run(const std::string& code) { return qvtest::RunHostLua(code); }
  std::string Eval(const std::string& expression) { return qvtest::HostEval(expression); }
  std::string ErrorOf(const std::string& code) { return qvtest::HostErrorOf(code); }
  // The condition is evaluated anew on each poll and its text must be exactly "true". A merely
  // truthy value, such as an object, would not end the wait, so callers write comparisons or
  // boolean fields.
  bool RunUntilLua(const std::string& condition) {
    return RunUntil([&] { return Eval(condition) == "true"; });
  }
  // Opens "Main" from a script and loads its bundles.
  void OpenMain() {
    // A failing ASSERT in this helper returns from the helper only; the calling test carries on
    // with `group` or `all` unset.
    ASSERT_TRUE(Run("GameRes.CreateAsync('Main', function(g) group = g end)"));
    ASSERT_TRUE(RunUntilLua("group ~= nil"));
    ASSERT_TRUE(Run("all = group:LoadAllBundlesAsync()"));
    ASSERT_TRUE(RunUntilLua("all.isDone"));
    ASSERT_EQ(Eval("all.success"), "true");
  }

  // One asset lies under Assets/Game and one under Assets/Other, so changing the default folder
  // has something different to find.
  const qvtest::TestBundle ui_ =
      MakeBundle("ui", {{"Assets/Game/ui/icon.txt", "icon"}, {"Assets/Other/z.txt", "other"}});
  const qvtest::TestBundle maps_ = MakeBundle("maps", {{"Assets/Game/Maps/m.txt", "map"}});
};

TEST_F(GameResBindingsTest, ScriptsOpenAGroupAndLoadFromIt) {
  // `registered` is sampled inside the callback, which shows that the group can already be looked
  // up by name when onDone runs.
  ASSERT_TRUE(
      Run("GameRes.CreateAsync('Main', function(g) group = g; registered = GameRes.ContainsResGroup('Main') end, { "
          "'sd' })"));
  // Straight after the call the group is not there yet: creation finishes in a later frame, not
  // inside CreateAsync.
  EXPECT_EQ(Eval("GameRes.ContainsResGroup('Main')"), "false");
  ASSERT_TRUE(RunUntilLua("group ~= nil"));
  EXPECT_EQ(Eval("registered"), "true");
  EXPECT_EQ(Eval("GameRes.GetResGroup('Main'):ContainsBundle('maps')"), "true");
  EXPECT_EQ(Eval("GameRes.GetResGroup('Other')"), "nil");
  EXPECT_EQ(Eval("group:IsBundleLoaded('ui')"), "false");
  ASSERT_TRUE(Run("request = group:LoadBundleAsync('ui')"));
  ASSERT_TRUE(RunUntilLua("request.isDone and group:IsBundleLoaded('ui')"));
  ASSERT_TRUE(Run("all = group:LoadAllBundlesAsync()"));
  ASSERT_TRUE(RunUntilLua("all.isDone"));
  // Lua's `and` yields its second operand when the first is truthy, so the text is the progress
  // only if success holds; a failed load would give "false".
  EXPECT_EQ(Eval("all.success and all.progress"), "1.0");

  // The short path is completed with the default folder, so 'ui/icon.txt' finds
  // Assets/Game/ui/icon.txt. The form with a bundle name takes the full asset path instead.
  EXPECT_EQ(Eval("GameRes.Load('ui/icon.txt', TextAsset).text"), "icon");
  EXPECT_EQ(Eval("GameRes.Load('ui', 'Assets/Game/ui/icon.txt', TextAsset).text"), "icon");
  // An unknown path gives nil rather than an error, and an explicit nil is accepted as the type.
  EXPECT_EQ(Eval("GameRes.Load('nowhere.txt', nil)"), "nil");
  EXPECT_EQ(Eval("group:LoadAsset('Assets/Game/Maps/m.txt', TextAsset).text"), "map");
  EXPECT_EQ(Eval("group:LoadAsset('maps', 'Assets/Game/Maps/m.txt', TextAsset).text"), "map");
  EXPECT_EQ(Eval("group:ContainsAsset('Assets/Game/Maps/m.txt')"), "true");
  // TryLoadAsset returns two Lua values, the flag and the asset. The flag needs tostring below
  // because Lua cannot concatenate a boolean.
  ASSERT_TRUE(Run("found, asset = group:TryLoadAsset('Assets/Game/Maps/m.txt', TextAsset)"));
  EXPECT_EQ(Eval("tostring(found) .. ' ' .. asset.text"), "true map");
  ASSERT_TRUE(Run("found, asset = group:TryLoadAsset('Assets/Game/none.txt', TextAsset)"));
  EXPECT_EQ(Eval("tostring(found) .. ' ' .. tostring(asset)"), "false nil");

  qv::GameRes::INSTANCE();
  // The instance field steers the static Load as well: 'z.txt' now resolves to Assets/Other/z.txt.
  ASSERT_TRUE(Run("GameRes.INSTANCE.defaultResFolder = 'Assets/Other'"));
  EXPECT_EQ(Eval("GameRes.Load('z.txt', TextAsset).text"), "other");
  EXPECT_EQ(qv::GameRes::INSTANCE()->defaultResFolder, "Assets/Other");
}

TEST_F(GameResBindingsTest, AsynchronousLoadsCallTheScriptBack) {
  OpenMain();
  ASSERT_TRUE(Run(R"(
    calls = 0
    GameRes.LoadAsync('nowhere.txt', TextAsset, function(a) calls = calls + 1; none = a == nil end)
    GameRes.LoadAsync('ui/icon.txt', TextAsset, function(a) viaFacade = a.text end)
    group:LoadAssetAsync('Assets/Game/Maps/m.txt', TextAsset, function(a) viaPath = a.text end)
    group:LoadAssetAsync('maps', 'Assets/Game/Maps/m.txt', TextAsset, function(a) viaKey = a.text end)
  )"));
  // No frames are pumped before this check, so the callback for a missing asset has already run,
  // once and with nil, when LoadAsync returns.
  EXPECT_EQ(Eval("calls == 1 and none"), "true");
  ASSERT_TRUE(RunUntilLua("viaFacade ~= nil and viaPath ~= nil and viaKey ~= nil"));
  // Joined in a fixed order, so the result does not depend on which of the three loads finished
  // first.
  EXPECT_EQ(Eval("viaFacade .. viaPath .. viaKey"), "iconmapmap");

  engine::Resources::Register("conf", R"({"a": 1})");
  ASSERT_TRUE(Run("GameRes.INSTANCE:LoadResourcesAysnc('conf', function(a) conf = a end)"));
  // Checked without waiting: a registered resource reaches its callback within the call.
  EXPECT_EQ(Eval("conf ~= nil"), "true");
}

TEST_F(GameResBindingsTest, MisuseReachesTheScriptAsErrors) {
  OpenMain();
  // OpenMain has already created "Main", so the name is taken.
  EXPECT_EQ(ErrorOf("GameRes.CreateAsync('Main', function(g) end)"), "Already Created GameRes : Main");
  EXPECT_THAT(ErrorOf("GameRes.CreateAsync('Other', nil)"), HasSubstr("onDone is required"));
  EXPECT_THAT(ErrorOf("GameRes.LoadAsync('ui/icon.txt', TextAsset, nil)"), HasSubstr("onDone is required"));
  // Leaving the type out differs from passing nil: Load('nowhere.txt', nil) finds an overload, a
  // single argument does not.
  EXPECT_EQ(ErrorOf("GameRes.Load('ui/icon.txt')"), "No matched override function to call");
  // The message lists the group's loaders, each followed by a comma and a newline, so the whole
  // text is compared here.
  EXPECT_EQ(ErrorOf("group:LoadAsset('nope', 'icon.txt', TextAsset)"),
            "Bundle Loader not existed:nope,current loader:\nui,\nmaps,\n");
  EXPECT_THAT(ErrorOf("group:AssertBundleExist('nope')"), HasSubstr("Bundle Loader not existed:nope,"));
  EXPECT_TRUE(Run("group:AssertBundleExist('ui')"));
  EXPECT_THAT(ErrorOf("GameRes.Load('ui/icon.txt', {})"), HasSubstr("asset type expected"));
  // Reading loadMode raises an error that names the field, while the assignment that follows is
  // accepted.
  EXPECT_THAT(ErrorOf("local m = GameRes.loadMode"), HasSubstr("loadMode"));
  ASSERT_TRUE(Run("GameRes.loadMode = 1"));
  // Two separate values of 3 joined as text, not thirty-three: setting the mode through GameRes
  // also shows in CrossAssetBundleGroup.
  EXPECT_EQ(Eval("GameRes.actualLoadMode .. CrossAssetBundleGroup.actualLoadMode"), "33");
  // A group constructed by a script starts without bundles and does not see those of "Main".
  EXPECT_EQ(Eval("CrossAssetBundleGroup():ContainsBundle('ui')"), "false");
}

TEST_F(GameResBindingsTest, ScriptsUnloadBundlesAndGroups) {
  OpenMain();
  // Unloading a bundle the group does not know is tolerated, unlike loading from one.
  ASSERT_TRUE(Run("group:UnloadBundle('ui', true); group:UnloadBundle('nope', true)"));
  EXPECT_EQ(Eval("group:IsBundleLoaded('ui')"), "false");
  // The path still maps to the ui bundle, so loading from it after the unload raises an error
  // instead of giving nil.
  EXPECT_EQ(ErrorOf("GameRes.Load('ui/icon.txt', TextAsset)"), "bundle should be loaded first :ui");
  ASSERT_TRUE(Run("group:UnloadAllBundles(false)"));
  EXPECT_EQ(Eval("group:IsBundleLoaded('maps')"), "false");
  // Unloading does not use up the group: the same object can load its bundles again.
  ASSERT_TRUE(Run("again = group:LoadAllBundlesAsync()"));
  ASSERT_TRUE(RunUntilLua("again.isDone"));
  ASSERT_TRUE(Run("group:LoadAllAssets(); group:UnloadAllBundles()"));
  EXPECT_EQ(Eval("group:IsBundleLoaded('ui') or group:IsBundleLoaded('maps')"), "false");
  // The second call finds no such group and must pass quietly.
  ASSERT_TRUE(Run("GameRes.UnloadResGroup('Main'); GameRes.UnloadResGroup('Main')"));
  EXPECT_EQ(Eval("GameRes.ContainsResGroup('Main')"), "false");
}

TEST_F(GameResBindingsTest, ScriptsStartRoutinesOnTheFacadeAndDestroyIt) {
  int steps = 0;
  // The captures of a coroutine lambda live in the closure, not in the coroutine frame, so `body`
  // must stay a named local that outlives the routine.
  auto body = [&]() -> engine::Routine {
    ++steps;
    co_await engine::NextFrame{};
    ++steps;
  };
  engine::LuaEnvironment::Of(qv::LuaManager::L())->Globals().Set("pending", body());
  ASSERT_TRUE(Run("handle = GameRes.RunCoroutine(pending)"));
  // The part before the first co_await has run by the time RunCoroutine returns; the second
  // increment needs a frame.
  EXPECT_EQ(steps, 1);
  Frames(2);
  EXPECT_EQ(steps, 2);
  EXPECT_EQ(Eval("handle ~= nil"), "true");

  EXPECT_NE(engine().FindByName("GameResManager"), nullptr);
  ASSERT_TRUE(Run("GameRes.Destroy()"));
  // No frame is pumped after Destroy, so the manager object must be gone from name lookup at once.
  EXPECT_EQ(engine().FindByName("GameResManager"), nullptr);
}

}  // namespace
}  // namespace gameresbindings
