// The resource loader service and its shared bundle web requests, as scripts reach them.
#include <gmock/gmock.h>

#include "engine/luart/lua_stack.h"
#include "lua/bindings/engine/engine_bindings.h"
#include "lua/bindings/resources/resources_bindings.h"
#include "lua/bindings/services/services_bindings.h"
#include "resources/game_res_loader.h"
#include "resources/game_web_request.h"
#include "support/lua_fixture.h"

namespace {

using testing::HasSubstr;

// Gives each test its own Lua environment with the loader bindings, a `loader` global and a small
// script-side log for callbacks.
class LoaderBindingsTest : public luatest::LuaTest {
 protected:
  LoaderBindingsTest() {
    engine::LuaEnvironmentOptions options;
    // Object, Component and Behaviour come ahead of the classes that build on them.
    options.registrars = {&qv::Lua_Object::reg,         &qv::Lua_Component::reg,
                          &qv::Lua_Behaviour::reg,      &qv::Lua_GameObject::reg,
                          &qv::Lua_Hash128::reg,        &qv::Lua_TextAsset::reg,
                          &qv::Lua_GameWebRequest::reg, &qv::Lua_GameResLoader::reg,
                          &qv::Lua_ListString::reg,     &qv::Lua_GameResLoader_GameResAssetBundle::reg};
    Start(options);
    // `note` appends to a log and `notes` joins it with commas, so one string comparison checks
    // both which callbacks ran and in what order.
    EXPECT_TRUE(
        Run("calls = {} function note(text) calls[#calls + 1] = tostring(text) end "
            "function notes() return table.concat(calls, ',') end "
            "loader = GameResLoader.INSTANCE"));
  }
  // The request cache is reached through static functions and so is not tied to the fixture's
  // life; it is torn down here to keep requests from reaching the next test.
  ~LoaderBindingsTest() override { qv::GameWebRequest::Destroy(); }
  // Wraps the call in a function body under pcall and returns the error text, or an empty string
  // when nothing was raised. Because it is a function body, `call` may be a `return` statement.
  std::string Try(const std::string& call) {
    EXPECT_TRUE(Run("local ok, e = pcall(function() " + call + " end) okText = tostring(ok) err = tostring(e)"));
    return Eval("okText") == "true" ? "" : Eval("err");
  }
};

TEST_F(LoaderBindingsTest, SharedWebRequestsAreHeldAndReleasedByScripts) {
  // Both sends use the same URL and hash. Each wrapper reports a count of 2, so they share one
  // entry instead of holding a count of 1 each.
  ASSERT_TRUE(Run(R"lua(
    local hash = GameResLoader.ParseHash("00112233445566778899aabbccddeeff")
    a = GameWebRequest.SendAssetBundleWebRequest("http://127.0.0.1:1/b.bundle", hash, true)
    b = GameWebRequest.SendAssetBundleWebRequest("http://127.0.0.1:1/b.bundle", hash, true)
    held = a.cacheTimes .. "," .. b.cacheTimes .. "," .. a.url
  )lua"));
  EXPECT_EQ(Eval("held"), "2,2,http://127.0.0.1:1/b.bundle") << "one shared request";
  ASSERT_EQ(qv::GameWebRequest::_requestCache().size(), 1u);
  // Releasing one holder lowers the count from 2 to 1 and keeps the cache entry, since b still
  // uses it.
  ASSERT_TRUE(Run("GameWebRequest.DestroyAssetBundleWebRequest(a) afterOne = b.cacheTimes"));
  EXPECT_EQ(Eval("afterOne"), "1");
  EXPECT_EQ(qv::GameWebRequest::_requestCache().size(), 1u);
  // b is the last holder, so Dispose also removes the entry from the cache.
  ASSERT_TRUE(Run("b:Dispose()"));
  EXPECT_TRUE(qv::GameWebRequest::_requestCache().empty());

  // A script-made wrapper without a request: its fields are the script's, releasing it does nothing.
  ASSERT_TRUE(
      Run("w = GameWebRequest() w.url = 'u' w.cacheTimes = 3 "
          "GameWebRequest.DestroyAssetBundleWebRequest(w) GameWebRequest.DestroyAssetBundleWebRequest(nil)"));
  // cacheTimes is still 3, so the release did not count down a wrapper that has no request.
  EXPECT_EQ(Eval("w.url .. w.cacheTimes .. tostring(w.request)"), "u3nil");
  EXPECT_THAT(Try("GameWebRequest.SendAssetBundleWebRequest('u', 'not a hash', true)"), HasSubstr("bad argument"));
}

TEST_F(LoaderBindingsTest, LoadsReportThroughScriptCallbacks) {
  // Nothing these calls name is available, so each callback must report failure and each query
  // must give nil or false without raising.
  ASSERT_TRUE(Run(R"lua(
    loader:LoadAssetBundle("b", "M", "", {"b"}, true, function(ok) note("bundle " .. tostring(ok)) end)
    loader:LoadManifest("M", "", {"M"}, true,
                        function(ok, names) note("manifest " .. tostring(ok) .. " " .. tostring(names)) end, 3)
    loader:LoadResAsync("Assets/Game/none.txt", TextAsset, function(asset) note("asset " .. tostring(asset)) end)
    missing = tostring(loader:LoadRes("Assets/Game/none.txt", nil)) .. "," ..
              tostring(loader:GetGroupAllBundleNames("M")) .. "," ..
              tostring(loader:ContainsRes("none.txt")) .. tostring(loader:ContainsRes("none.txt", "M", "b")) .. "," ..
              tostring(loader:IsAssetBundleLoaded("b", "M")) .. "," .. tostring(loader:GetAssetBundleHash("b", "M"))
  )lua"));
  // Read without pumping frames: all three failures were reported before the calls returned, in
  // call order.
  EXPECT_EQ(Eval("notes()"), "bundle false,manifest false nil,asset nil");
  // Five comma-separated answers; the third joins the two ContainsRes forms, hence "falsefalse".
  EXPECT_EQ(Eval("missing"), "nil,nil,falsefalse,false,nil");
  // The callback is not optional: three arguments match no overload. A number in place of the
  // asset type is refused the same way on the next line.
  EXPECT_THAT(Try("loader:LoadAssetBundle('b', 'M', '')"), HasSubstr("No matched override function to call"));
  EXPECT_THAT(Try("loader:LoadRes('x', 5)"), HasSubstr("No matched override function to call"));
  EXPECT_EQ(Eval("loader:GetGameResAssetBundle('b', 'M')"), "nil");
}

TEST_F(LoaderBindingsTest, LoadBundlesWorksOnTheScriptsOwnListOrACopyOfAnArray) {
  // A ListString is handed over as the object itself, so the loader's changes show in the script.
  // A plain Lua table is converted first and stays as it was.
  ASSERT_TRUE(Run(R"lua(
    list = ListString.FromArray({"b", "c"})
    loader:LoadBundles("M", list, {}, {}, function(ok) note("list " .. tostring(ok)) end, 0)
    array = {"b", "c"}
    loader:LoadBundles("M", array, {}, {}, function(ok) note("array " .. tostring(ok)) end, 0)
  )lua"));
  // The loader takes the first name off the list as it starts that bundle.
  EXPECT_EQ(Eval("list.Count < 2"), "true");
  // The loader consumed its own copy, so the script's table still has both names.
  EXPECT_EQ(Eval("#array"), "2");
}

TEST_F(LoaderBindingsTest, TheErrorHandlerIsAWriteOnlyCallbackField) {
  // Plain assignment sets the callback to f, a {'+=', g} table adds g after it, and {'-=', f}
  // takes f out again by function identity.
  ASSERT_TRUE(
      Run("f = function(code, content) note('f ' .. code .. ' ' .. content) end "
          "g = function(code) note('g ' .. code) end "
          "loader.onGameResLoadError = f loader.onGameResLoadError = {'+=', g} "
          "loader:OnGameResLoadError('E1', 'first') "
          "loader.onGameResLoadError = {'-=', f} "
          "loader:OnGameResLoadError('E2', 'second')"));
  // E1 reaches f and then g; after f is removed E2 reaches g alone.
  EXPECT_EQ(Eval("notes()"), "f E1 first,g E1,g E2");
  EXPECT_THAT(Try("return loader.onGameResLoadError"), HasSubstr("write-only"));
  ASSERT_TRUE(Run("loader.onGameResLoadError = nil"));
  // g was still subscribed, so assigning nil drops every remaining handler.
  EXPECT_FALSE(qv::GameResLoader::INSTANCE()->onGameResLoadError);
}

TEST_F(LoaderBindingsTest, ServiceMembersAndSettings) {
  ASSERT_TRUE(
      Run("GameResLoader.loadMode = 1 mode = GameResLoader.actualLoadMode "
          "loader.defaultResFolder = 'Assets/Other' folder = loader.defaultResFolder "
          "cached = GameResLoader.IsVersionCached('b', GameResLoader.ParseHash('00')) "
          "sameLoader = GameResLoader.INSTANCE == loader"));
  // Mode 1 was written, yet the mode in effect reads as 3, matching what the GameRes bindings
  // report.
  EXPECT_EQ(Eval("mode"), "3");
  EXPECT_EQ(Eval("folder"), "Assets/Other");
  EXPECT_EQ(qv::GameResLoader::INSTANCE()->defaultResFolder, "Assets/Other");
  EXPECT_EQ(Eval("cached"), "false");
  EXPECT_EQ(Eval("sameLoader"), "true");
  // A bare field read is not a valid Lua statement, hence the `return`.
  EXPECT_THAT(Try("return GameResLoader.loadMode"), HasSubstr("write-only"));
  EXPECT_THAT(Try("return GameResLoader()"), HasSubstr("has no constructor"));
  // Destroy comes last because the `loader` global still refers to the destroyed object
  // afterwards.
  ASSERT_TRUE(Run("GameResLoader.Reset() GameResLoader.Destroy()"));
  EXPECT_NE(Try("loader:LoadGroupAllAssets('M')"), "") << "calls on the destroyed loader are script errors";
}

}  // namespace
