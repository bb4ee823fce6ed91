/*
 * Loads real asset bundles over loopback HTTP through the Lua classes, from single loaders up to
 * manifest groups and hand-made requests. The fixture adds its bindings to the Lua manager, runs
 * the manager's setup to its end, then publishes the served bundle's address and hash as the
 * globals uiUrl and uiHash. Tests run script chunks in that host, drive frames until a request
 * reports done, and read the results back as text. The bindings must be added before setup,
 * because they are applied when the environment is made.
 */
#include <gmock/gmock.h>

#include <optional>
#include <string>

#include "engine/core/facades.h"
#include "engine/luart/lua_api.h"
#include "engine/luart/lua_class.h"
#include "lua/bindings/engine/engine_bindings.h"
#include "lua/bindings/resources/resources_bindings.h"
#include "lua/host_lua.h"
#include "lua/lua_manager.h"
#include "resources/bundles/bundles_fixture.h"

namespace bundlebindings {
namespace {

using ::testing::HasSubstr;

// Registers the classes on one Lua state; AddBindings keeps the address of this function, so it
// can carry no state of its own. Object is registered only when the state has no class under its
// key yet.
void RegisterBundleBindings(lua_State* L) {
  // The engine types the scripts below reach; another suite's list may have registered them.
  if (engine::lua_detail::FindClass(L, engine::LuaKeyOf<engine::Object>()) == nullptr) qv::Lua_Object::reg(L);
  qv::Lua_Hash128::reg(L);
  qv::Lua_TextAsset::reg(L);
  qv::Lua_Coroutine::reg(L);
  qv::Lua_AssetBundleGroup::reg(L);
  qv::Lua_AssetBundleGroup_Request::reg(L);
  qv::Lua_AssetBundleGroup_AssetBundleManifestWrapper::reg(L);
  qv::Lua_AssetBundleLoader::reg(L);
}

// Bundles served over loopback HTTP and a Lua host with the bundle classes bound.
class BundleBindingsTest : public qvtest::BundlesTest {
 protected:
  BundleBindingsTest() {
    // The binding lists belong to the engine; every environment it makes afterwards registers them.
    qv::LuaManager::AddBindings(&RegisterBundleBindings);
    const engine::Routine setup = qv::LuaManager::Setup();
    // Setup is a routine that advances with the frames. The cap of 600 frames makes a stuck setup
    // fail at the check below instead of hanging.
    for (int i = 0; i < 600 && !setup.done(); ++i) Frames(1);
    EXPECT_TRUE(qv::LuaManager::isInited());
    Serve(ui_);
    // The globals can be set only now, since the manager's Lua state comes out of the setup above.
    engine::LuaEnvironment::Of(qv::LuaManager::L())->Globals().Set("uiUrl", Url("/cdn/", "ui"));
    engine::LuaEnvironment::Of(qv::LuaManager::L())->Globals().Set("uiHash", ui_.hash);
  }
  ~BundleBindingsTest() override {
    // The Lua host is taken down while the engine still exists; without an engine there is nothing
    // to destroy it against.
    if (engine_) qv::LuaManager::Destroy();
  }

  bool Run(const std::string& code) { return qvtest::RunHostLua(code); }
  std::string Eval(const std::string& expression) { return qvtest::HostEval(expression); }
  std::string ErrorOf(const std::string& code) { return qvtest::HostErrorOf(code); }
  // Runs frames until the script expression is true.
  bool RunUntilLua(const std::string& condition) {
    // Compares the text of the result, so the condition must yield the boolean true; a value that
    // is merely truthy never ends the wait.
    return RunUntil([&] { return Eval(condition) == "true"; });
  }

  // Member initialisers run after the base constructor and before this class's constructor body,
  // so MakeBundle is usable here and the body can already serve the bundle.
  const qvtest::TestBundle ui_ =
      MakeBundle("ui", {{"Assets/Game/UI/a.txt", "alpha"}, {"Assets/Game/UI/b.txt", "beta"}});
};

TEST_F(BundleBindingsTest, LoadersAreMadeReadAndWrittenByScripts) {
  // The second argument picks the constructor: a number is a version, a Hash128 is a hash. The
  // third lists the addresses and may be nil.
  ASSERT_TRUE(Run(R"(
    packaged = AssetBundleLoader("ui", -1, nil)
    byHash = AssetBundleLoader("ui", Hash128.Parse(uiHash), { uiUrl, "http://mirror/ui" })
    byHash._version = 5
    byHash:UpdateSize(2048)
    AssetBundleLoader.wwwTimeOut = 4.5
  )"));
  // With no addresses given, the loader points at the bundle of its own name in the streaming
  // assets folder.
  EXPECT_EQ(Eval("packaged._urls[1]"), "file://" + engine::Application::streamingAssetsPath() + "/ui");
  EXPECT_EQ(Eval("packaged._version"), "-1");
  EXPECT_EQ(Eval("packaged.bundleName .. packaged.name"), "uiui");
  EXPECT_EQ(Eval("packaged.isLoaded"), "false");
  EXPECT_EQ(Eval("packaged.raw"), "nil");
  // The list's length, 2, is joined to its second entry, so one text checks both.
  EXPECT_EQ(Eval("#byHash._urls .. byHash._urls[2]"), "2http://mirror/ui");
  EXPECT_EQ(Eval("byHash._hash:ToString()"), ui_.hash);
  // Writing _version changes only that field: the real version stays at -1 while _version reads 5.
  EXPECT_EQ(Eval("byHash._realVersion"), "-1");
  EXPECT_EQ(Eval("byHash._version"), "5");
  // The size is a floating-point number to Lua, which prints 2048 as "2048.0", while the integer
  // versions print without a fraction.
  EXPECT_EQ(Eval("byHash.byteSize"), "2048.0");
  EXPECT_DOUBLE_EQ(qv::AssetBundleLoader::wwwTimeOut, 4.5);
  EXPECT_EQ(Eval("byHash:IsVersionCached()"), "false");
  EXPECT_EQ(Eval("byHash:IsVersionCached(uiUrl)"), "false");
  EXPECT_EQ(Eval("byHash:IsLatestLoader()"), "false");
  ASSERT_TRUE(Run("byHash:UpdateUrl(nil); byHash:UpdateVersion(2)"));
  // Passing nil to UpdateUrl brings back the packaged address. In Lua, and yields its last
  // operand, so the text is "2" only when the addresses match and the version was updated.
  EXPECT_EQ(Eval("byHash._urls[1] == packaged._urls[1] and byHash._version"), "2");

  // Calls that need a loaded bundle raise at once, each with its own wording. Scripts see these
  // exact texts, so the messages are part of what is bound.
  EXPECT_EQ(ErrorOf("packaged:Contains('x')"), "bundle should be loaded first :ui");
  EXPECT_EQ(ErrorOf("packaged:LoadAsset('x', TextAsset)"), "AssetBundle has not been loaded : ui");
  EXPECT_EQ(ErrorOf("packaged:LoadAllAssets()"), "you should call AssetBundleLoader.Load() first!");
  EXPECT_EQ(ErrorOf("packaged:IsVersionCached(1, 2)"), "No matched override function to call");
  // A plain string is neither a version number nor a Hash128, so it is refused as an argument.
  EXPECT_THAT(ErrorOf("AssetBundleLoader('ui', 'v1', nil)"), HasSubstr("bad argument"));
}

TEST_F(BundleBindingsTest, ALoadReportsThroughItsRequestAndTheScriptCallback) {
  ASSERT_TRUE(Run(R"(
    loader = AssetBundleLoader("ui", Hash128.Parse(uiHash), { uiUrl })
    calls = 0
    request = loader:LoadAsync(function(bundle) calls = calls + 1; got = bundle end)
    request.userValue = "mine"
  )"));
  // LoadAsync only starts the work; the request is still open until frames have run.
  EXPECT_EQ(Eval("request.isDone"), "false");
  ASSERT_TRUE(RunUntilLua("request.isDone"));
  EXPECT_EQ(Eval("request.success"), "true");
  // The callback counts its calls, so a second notification for the same load would show here.
  EXPECT_EQ(Eval("calls"), "1");
  // The callback's argument, the loader's raw bundle and the request's value are one and the same
  // object.
  EXPECT_EQ(Eval("got == loader.raw and request.value == got"), "true");
  EXPECT_EQ(Eval("request.progress"), "1.0");
  EXPECT_EQ(Eval("request.userValue"), "mine");
  EXPECT_EQ(Eval("request.keepWaiting"), "false");
  EXPECT_EQ(Eval("loader:IsLatestLoader()"), "true");
  // The two members are one-way: value can be read but not set, onDone can be set but not read.
  // The error names the member.
  EXPECT_THAT(ErrorOf("request.value = 1"), HasSubstr("value"));
  EXPECT_THAT(ErrorOf("local f = request.onDone"), HasSubstr("onDone"));

  // Assets by path, with the asset type as the bound class (nil for any asset).
  EXPECT_EQ(Eval("loader:LoadAsset('Assets/Game/UI/a.txt', TextAsset).text"), "alpha");
  EXPECT_EQ(Eval("loader:LoadAsset('Assets/Game/UI/b.txt', nil).text"), "beta");
  // An unknown path gives nil rather than an error.
  EXPECT_EQ(Eval("loader:LoadAsset('Assets/Game/UI/none.txt', TextAsset)"), "nil");
  // The type must be a bound class or nil; a plain table is refused even though classes look like
  // tables to a script.
  EXPECT_THAT(ErrorOf("loader:LoadAsset('Assets/Game/UI/a.txt', {})"), HasSubstr("asset type expected"));
  EXPECT_EQ(Eval("loader:Contains('Assets/Game/UI/a.txt')"), "true");
  // The names come back in lower case, while the lookups above succeed with the mixed-case paths
  // the bundle was made with.
  EXPECT_EQ(Eval("table.concat(loader:GetAllAssetNames(), ',')"), "assets/game/ui/a.txt,assets/game/ui/b.txt");
  EXPECT_EQ(Eval("#loader:LoadAllAssets()"), "2");
  ASSERT_TRUE(Run("loader:LoadAssetAsync('Assets/Game/UI/b.txt', TextAsset, function(a) later = a.text end)"));
  ASSERT_TRUE(RunUntilLua("later ~= nil"));
  EXPECT_EQ(Eval("later"), "beta");
  EXPECT_EQ(ErrorOf("loader:LoadAssetAsync('x', TextAsset, nil)"), "LoadAssetAsync: onDone is required");

  // A loaded loader refuses another load: the request fails (its callback runs), then the error.
  EXPECT_EQ(ErrorOf("loader:LoadAsync(function(b) again = tostring(b) end)"), "Already load ui");
  EXPECT_EQ(Eval("again"), "nil");
  ASSERT_TRUE(Run("loader:Unload(true)"));
  EXPECT_EQ(Eval("loader.isLoaded"), "false");
}

TEST_F(BundleBindingsTest, GroupsLoadTheirManifestAndBundles) {
  // The manifest is served as a bundle called Main and lists ui, from which the group later gets
  // its single loader.
  Serve(MakeManifest("Main", {ui_}));
  engine::LuaEnvironment::Of(qv::LuaManager::L())->Globals().Set("mainUrl", Url("/cdn/", "Main"));
  ASSERT_TRUE(Run(R"(
    group = AssetBundleGroup.CreateManager("Main", { mainUrl })
    manifestRequest = group:LoadManifest(nil, -1)
  )"));
  // CreateManager takes the name at once, before the manifest has arrived, so a second create is
  // refused. Asking for a name that was not created raises as well.
  EXPECT_EQ(ErrorOf("AssetBundleGroup.CreateManager('Main', nil)"), "Already existed AssetBundleManager named Main");
  EXPECT_EQ(ErrorOf("AssetBundleGroup.GetManager('Other')"),
            "AssetBundleManager with manifest :Other ,have not been loaded!");
  // The version argument cannot be left out: no overload takes the list alone.
  EXPECT_EQ(ErrorOf("group:LoadManifest(nil)"), "No matched override function to call");
  ASSERT_TRUE(RunUntilLua("manifestRequest.isDone"));
  EXPECT_EQ(Eval("manifestRequest.success"), "true");
  EXPECT_EQ(
      Eval("AssetBundleGroup.GetManager('Main') == group and AssetBundleGroup.GetOrCreateManager('Main') == group"),
      "true");
  EXPECT_EQ(Eval("group.manifestName"), "Main");
  EXPECT_EQ(Eval("table.concat(group.manifest:GetAllAssetBundles(), ',') .. ' ' .. "
                 "group.manifest:FindBundleNameWithVariant('ui')"),
            "ui ui");
  EXPECT_EQ(Eval("group.manifestLoader.bundleName"), "Main");
  EXPECT_EQ(Eval("#group:GetAllBundleLoaders()"), "1");
  EXPECT_EQ(Eval("group:ContainsBundleLoader('ui')"), "true");
  // The two lookups differ on a miss: this one returns nil, GetBundleLoader raises.
  EXPECT_EQ(Eval("group:GetBundleLoaderWithMainName('zz')"), "nil");
  EXPECT_EQ(ErrorOf("group:GetBundleLoader('zz')"), "Does not contains a bundle loader : zz");

  // The loader is pointed at the served address before the group loads, so the bundle is fetched
  // from the test server.
  ASSERT_TRUE(Run(R"(
    group:GetBundleLoaderWithMainName("ui"):UpdateUrl({ uiUrl })
    all = group:LoadAllAssetBundles()
  )"));
  ASSERT_TRUE(RunUntilLua("all.isDone"));
  EXPECT_EQ(Eval("all.success"), "true");
  EXPECT_EQ(Eval("table.concat(group.loadedBundleNames, ',')"), "ui");
  // Contains returns two values: whether the asset was found and the name of the bundle that holds
  // it.
  ASSERT_TRUE(Run("found, bundleName = group:Contains('Assets/Game/UI/a.txt')"));
  EXPECT_EQ(Eval("tostring(found) .. ' ' .. bundleName"), "true ui");
  EXPECT_EQ(Eval("group:CheckIsAllAssetBundlesLatest(false) and group:CheckIsAllAssetBundlesCached()"), "true");
  EXPECT_EQ(Eval("#group:GetUncachedLoaders()"), "0");
  ASSERT_TRUE(Run("upgrade = group:UpgradeAssetBundles()"));
  // With each bundle already loaded, latest and cached, the upgrade has nothing to fetch and its
  // request is done on return, without a frame.
  EXPECT_EQ(Eval("upgrade.isDone and upgrade.success"), "true");

  // The bundle is unloaded first, while its loader can still be looked up in the group, and only
  // then is the loader removed.
  ASSERT_TRUE(Run("group:UnloadBundle('ui', true); group:RemoveBundleLoader(group:GetBundleLoader('ui'))"));
  EXPECT_EQ(Eval("group:ContainsBundleLoader('ui')"), "false");
  // Groups are kept by name outside the script, so removing one makes later lookups fail even
  // though the script still holds group.
  ASSERT_TRUE(Run("AssetBundleGroup.RemoveManager('Main')"));
  EXPECT_THAT(ErrorOf("AssetBundleGroup.GetManager('Main')"), HasSubstr("have not been loaded!"));
}

TEST_F(BundleBindingsTest, ScriptsCanMakeAndCompleteRequests) {
  ASSERT_TRUE(Run(R"(
    seen = {}
    request = AssetBundleGroup.Request()
    request.onDone = function(v) seen[#seen + 1] = "f" end
    request.onDone = { "+=", function(v) seen[#seen + 1] = "g" end }
    request.progress = 0.25
  )"));
  // A new request is neither done nor successful and its userValue is an empty text; any other
  // start value would make the or-chain something else than false.
  EXPECT_EQ(Eval("request.isDone or request.success or request.userValue ~= ''"), "false");
  EXPECT_EQ(Eval("request.progress"), "0.25");
  EXPECT_EQ(Eval("request.keepWaiting"), "true");
  EXPECT_THAT(Eval("request:WaitUntilDone()"), HasSubstr("Coroutine"));
  ASSERT_TRUE(Run("request:NotifyDone(nil, true)"));
  // Plain assignment sets the callback and a table of "+=" and a function adds one. They ran in
  // that order, inside NotifyDone, as no frame came between.
  EXPECT_EQ(Eval("table.concat(seen, ',')"), "f,g");
  // Completing the request moves its progress from the 0.25 set above to 1, and nil is accepted as
  // the value of a success.
  EXPECT_EQ(Eval("request.isDone and request.success and request.progress == 1 and request.value == nil"), "true");
}

}  // namespace
}  // namespace bundlebindings
