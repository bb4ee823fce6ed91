// Script-visible behaviour of the loggers, the start-up component and the two settings assets.
#include <gmock/gmock.h>

#include <string>

#include "boot/settings/game_build_setting.h"
#include "boot/startup/pre_loader.h"
#include "engine/core/gameobject.h"
#include "engine/luart/lua_stack.h"
#include "lua/bindings/boot/boot_bindings.h"
#include "lua/bindings/engine/engine_bindings.h"
#include "lua/bindings/services/services_bindings.h"
#include "services/logging/qv_debug.h"
#include "support/lua_fixture.h"

namespace {

using testing::HasSubstr;

// Runs Lua snippets against the bound loggers, the two settings assets and the pre-loader, and
// checks the outcome from C++. A test changes state through Run, reads a value back as text
// through Eval and gets the error text of a protected call through Try, while TypeOf looks up what
// a logger wrote in the captured log. The log switches and RELEASEPW are static and outlive a
// test, so the destructor writes them back.
class BootBindingsTest : public luatest::LuaTest {
 protected:
  BootBindingsTest() {
    engine::LuaEnvironmentOptions options;
    options.registrars = {&qv::Lua_Object::reg,     &qv::Lua_Component::reg,         &qv::Lua_Behaviour::reg,
                          &qv::Lua_GameObject::reg, &qv::Lua_GameBundleSetting::reg, &qv::Lua_GameBuildSetting::reg,
                          &qv::Lua_EventList::reg,  &qv::Lua_PreLoader::reg,         &qv::Lua_CDebug::reg,
                          &qv::Lua_QVDebug::reg};
    Start(options);
  }
  // The switches go back to fixed values, RELEASEPW to the one saved at construction. Without
  // this, a test that leaves openLog off would silence the loggers for the tests that follow in
  // the same process.
  ~BootBindingsTest() override {
    qv::QVDebug::openLog = true;
    qv::QVDebug::openEditorLog = true;
    qv::QVDebug::openError = false;
    qv::CDebug::openLog = true;
    qv::CDebug::openError = false;
    qv::GameBuildSetting::set_RELEASEPW(releasePassword_);
  }
  // pcall keeps a script error inside Lua, so Run is expected to succeed either way and the
  // globals ok and err carry the outcome. The call becomes a function body, so it may be several
  // statements or a `return`.
  std::string Try(const std::string& call) {
    EXPECT_TRUE(Run("ok, err = pcall(function() " + call + " end)"));
    return Eval("ok") == "true" ? "" : Eval("err");
  }
  // The type of the one line holding `text`, or -1 when no line or several hold it.
  int TypeOf(const std::string& text) {
    // Counting the matches makes a line written twice give -1, just as a missing one does, so a
    // check for a type also proves that the line was logged exactly once.
    int type = -1, found = 0;
    for (const auto& line : log_.lines())
      if (line.condition == text) type = static_cast<int>(line.type), ++found;
    return found == 1 ? type : -1;
  }

  // This initializer runs before the constructor body, so it holds the value from before any
  // script of the test could assign another.
  std::string releasePassword_ = qv::GameBuildSetting::RELEASEPW();
};

// The numbers of the engine's log types as TypeOf returns them after its cast to int.
constexpr int kError = 0, kWarning = 2, kInfo = 3;

TEST_F(BootBindingsTest, QVDebugWritesTaggedLinesUnderItsSwitches) {
  // A second argument to Log takes the place of the QVDebug tag, while LogFormat writes no tag at
  // all. Its {0} stands for the first element of the Lua table, so {1, 'x'} gives "1-x".
  ASSERT_TRUE(
      Run("QVDebug.Log('hi'); QVDebug.Log('tagged', 'PERF'); QVDebug.LogWarning(42)\n"
          "QVDebug.LogError('bad'); QVDebug.Log(nil); QVDebug.LogFormat('{0}-{1}', {1, 'x'})"));
  EXPECT_EQ(TypeOf("[QVDebug] hi"), kInfo);
  EXPECT_EQ(TypeOf("[PERF] tagged"), kInfo);
  EXPECT_EQ(TypeOf("[QVDebug] 42"), kWarning);
  EXPECT_EQ(TypeOf("[QVDebug] bad"), kWarning);  // errors are warnings while openError is off
  EXPECT_EQ(TypeOf("[QVDebug] "), kInfo);
  EXPECT_EQ(TypeOf("1-x"), kInfo);
  // The switches change between the calls of one chunk, so each line shows the state at its own
  // moment. 'still' is logged with openError on but openLog off and falls back to a warning; once
  // openEditorLog is off too, nothing is written.
  ASSERT_TRUE(
      Run("QVDebug.openError = true; QVDebug.LogError('worse')\n"
          "QVDebug.openLog = false; QVDebug.Log('quiet'); QVDebug.LogError('still')\n"
          "QVDebug.openEditorLog = false; QVDebug.LogError('silent')"));
  EXPECT_EQ(TypeOf("[QVDebug] worse"), kError);
  EXPECT_EQ(TypeOf("[QVDebug] quiet"), -1);
  EXPECT_EQ(TypeOf("[QVDebug] still"), kWarning);
  EXPECT_EQ(TypeOf("[QVDebug] silent"), -1);
  EXPECT_EQ(Eval("tostring(QVDebug.openLog) .. tostring(QVDebug.openEditorLog) .. tostring(QVDebug.openError)"),
            "falsefalsetrue");
  EXPECT_EQ(Try("QVDebug.Log('a', 'b', 'c')"), "No matched override function to call");
  EXPECT_FALSE(Try("QVDebug.openLog = 'yes'").empty());
}

TEST_F(BootBindingsTest, CDebugWritesUntaggedLines) {
  // 'shown' gets through as a warning although openLog is off, while 'hidden' does not. Both
  // switches are on for the last call, which is the one that gives a real error line.
  ASSERT_TRUE(
      Run("CDebug.Log('plain'); CDebug.LogFormat('{0}!', {'fmt'}); CDebug.LogError('oops', {})\n"
          "CDebug.openLog = false; CDebug.Log('hidden'); CDebug.LogError('shown')\n"
          "CDebug.openLog = true; CDebug.openError = true; CDebug.LogError('error')"));
  EXPECT_EQ(TypeOf("plain"), kInfo);
  EXPECT_EQ(TypeOf("fmt!"), kInfo);
  EXPECT_EQ(TypeOf("oops"), kWarning);
  EXPECT_EQ(TypeOf("hidden"), -1);
  EXPECT_EQ(TypeOf("shown"), kWarning);
  EXPECT_EQ(TypeOf("error"), kError);
  EXPECT_EQ(Eval("CDebug.openError"), "true");
}

TEST_F(BootBindingsTest, BuildSettingStaticProperties) {
  struct Case {
    const char* expression;
    const char* expected;
  };
  // Joining an element with the length checks both at once: "main" and 1 give "main1", a list of
  // one entry indexed from 1. These rows must be evaluated before the assignments below change
  // some of the same expressions.
  const Case defaults[] = {
      {"GameBuildSetting.mode", "dev"},
      {"GameBuildSetting.appVersion", "1.0.0.0"},
      {"GameBuildSetting.channel", "main"},
      {"GameBuildSetting.channelList[1] .. #GameBuildSetting.channelList", "main1"},
      {"GameBuildSetting.development", "false"},
      {"GameBuildSetting.auditExt", ""},
      {"GameBuildSetting.assetVersionFilePath", "Assets/Output/AssetsVersion.json"},
      {"GameBuildSetting.LZ4() .. GameBuildSetting.LZMA()", "LZ4LZMA"},
      {"GameBuildSetting.INSTANCE ~= nil", "true"},
  };
  for (const Case& c : defaults) EXPECT_EQ(Eval(c.expression), c.expected) << c.expression;
  ASSERT_TRUE(
      Run("GameBuildSetting.appVersion = '2.0'; GameBuildSetting.isAuditVersion = true\n"
          "GameBuildSetting.isResAsyncEnable = true; GameBuildSetting.assetOutputPath = 'out'\n"
          "GameBuildSetting.defineSymbols = 'A;DEBUG;B'; GameBuildSetting.RELEASEPW = 'ab1234'"));
  // auditExt, LZ4() and assetVersionFilePath are not assigned themselves; they follow from the
  // properties set above, as 'out' turning into "out/AssetsVersion.json" shows.
  const Case changed[] = {
      {"GameBuildSetting.appVersion", "2.0"},
      {"GameBuildSetting.auditExt", ".Audit"},
      {"GameBuildSetting.LZ4()", "LZ4_Async"},
      {"GameBuildSetting.assetVersionFilePath", "out/AssetsVersion.json"},
      {"GameBuildSetting.hasSymbol('DEBUG')", "true"},
      {"GameBuildSetting.hasSymbol('C')", "false"},
      {"GameBuildSetting.RELEASEPW", "ab1234"},
  };
  for (const Case& c : changed) EXPECT_EQ(Eval(c.expression), c.expected) << c.expression;
  // A repeated symbol is the setter's error; the symbols before it stay.
  EXPECT_THAT(Try("GameBuildSetting.defineSymbols = 'A;B;A;DEBUG'"), testing::Not(testing::IsEmpty()));
  // 'A;B;A;DEBUG' is taken from left to right: A and B go in, the second A raises the error and
  // DEBUG is not reached. DEBUG was in the earlier list, so its absence shows that the old symbols
  // were dropped first.
  EXPECT_EQ(Eval("tostring(GameBuildSetting.hasSymbol('B')) .. tostring(GameBuildSetting.hasSymbol('DEBUG'))"),
            "truefalse");
  // The `return` is needed because a bare property read is not a valid Lua statement.
  EXPECT_FALSE(Try("return GameBuildSetting.defineSymbols").empty());  // write-only
  EXPECT_FALSE(Try("GameBuildSetting.channelList = {}").empty());      // read-only
  EXPECT_EQ(Eval("GameBuildSetting() ~= nil"), "true");                // an asset type keeps its constructor
}

TEST_F(BootBindingsTest, BundleSettingLookupsAndEdits) {
  // Two rows share the name 'x' and differ only by manifest. The second SetBundle for 'y' in 'm1'
  // replaces the first, so the edits hold two bundles, not three.
  ASSERT_TRUE(
      Run("s = GameBundleSetting.INSTANCE\n"
          "s.bundles = {{bundleName = 'x', manifestName = 'm1', hash = 'h1', size = 10},"
          " {bundleName = 'x', manifestName = 'm2', hash = 'h2'}}\n"
          "s:SetBundle('y', 'm1', 'hy', 5, true); s:SetBundle('z', 'm2', 'hz', 6, false)\n"
          "s:SetBundle('y', 'm1', 'hy2', 7, false)"));
  struct Case {
    const char* expression;
    const char* expected;
  };
  // A look-up by name alone gives the first row of that name, so 'x' has h1 until 'm2' is asked
  // for. An empty hash does not match a bundle that is not there. "hy27" is hash hy2 followed by
  // size 7, and "22" is two lengths of 2.
  const Case cases[] = {
      {"s:GetBundleHash('x')", "h1"},
      {"s:GetBundleHash('x', 'm2')", "h2"},
      {"s:GetBundleHash('y')", ""},  // edits reach the look-ups only once saved
      {"s:GetBundle('x', 'm2').hash", "h2"},
      {"s:GetBundle('x').size", "10"},
      {"s:GetBundle('none')", "nil"},
      {"s:IsBundleSameHash('h2', 'x', 'm2')", "true"},
      {"s:IsBundleSameHash('', 'none')", "false"},
      {"#s:GetAllPackageBundles()", "2"},
      {"s:GetAllPackageBundles()[1].hash .. s:GetAllPackageBundles()[1].size", "hy27"},
      {"#s.bundles .. #s.bundleList", "22"},
  };
  for (const Case& c : cases) EXPECT_EQ(Eval(c.expression), c.expected) << c.expression;
  // Removing by manifest alone drops 'z' and leaves 'y'. `left` is taken between the two removals
  // and still has its one entry after the second, so the returned table does not follow later
  // edits.
  ASSERT_TRUE(Run("s:RemoveBundle('m2'); left = s:GetAllPackageBundles(); s:RemoveBundle('m1', 'y')"));
  EXPECT_EQ(Eval("#left .. left[1].bundleName .. #s.bundleList"), "1y0");
  EXPECT_EQ(Try("s:GetBundleHash()"), "No matched override function to call");
}

TEST_F(BootBindingsTest, PreLoaderFromScripts) {
  // The component is made in C++ and handed over as a global, because calling PreLoader() from a
  // script raises an error.
  auto* loader = engine().CreateGameObject("PreLoader")->AddComponent<qv::PreLoader>();
  engine::LuaPush(L(), loader);
  lua_setglobal(L(), "loader");
  ASSERT_TRUE(
      Run("first = loader.nextLoadScene; loader.nextLoadScene = 'Elsewhere'\n"
          "ended = false; PreLoader.EndPreLoad(function() ended = true end)"));
  EXPECT_EQ(Eval("first"), "Main");
  EXPECT_EQ(loader->nextLoadScene, "Elsewhere");
  EXPECT_EQ(Eval("ended"), "false");  // no start-up has run: nothing to end
  EXPECT_EQ(Try("PreLoader.EndPreLoad(1)"), "No matched override function to call");
  EXPECT_THAT(Try("PreLoader()"), HasSubstr("PreLoader has no constructor"));
  // The designer events are the component's own: what a script adds, the component holds.
  ASSERT_TRUE(
      Run("heard = ''; loader.preLoadEvent:AddListener(function() heard = heard .. 'pre' end)\n"
          "loader.endPreLoadEvent:AddListener(function() heard = heard .. '+end' end)"));
  // Both events are fired from C++, so "pre+end" shows that each listener reached its own event.
  loader->preLoadEvent.Invoke();
  loader->endPreLoadEvent.Invoke();
  EXPECT_EQ(Eval("heard"), "pre+end");
}

TEST_F(BootBindingsTest, EndPreLoadEndsTheLiveStartUp) {
  auto* loader = engine().CreateGameObject("PreLoader")->AddComponent<qv::PreLoader>();
  loader->nextLoadScene = "Nowhere";
  // Watches the object past its destruction. `loader` must not be used after the frame that
  // destroys it, so the later check asks this reference for null instead.
  engine::Ref<engine::GameObject> object(loader->gameObject());
  Frames(1);  // the start-up runs
  ASSERT_EQ(qv::PreLoader::lastPreLoader(), loader);
  // The callback runs within the EndPreLoad call itself, but the object is only seen to be gone
  // after one more frame. The second EndPreLoad raises no error and does not run the earlier
  // callback again.
  ASSERT_TRUE(Run("calls = 0; PreLoader.EndPreLoad(function() calls = calls + 1 end)"));
  EXPECT_EQ(Eval("calls"), "1");
  Frames(1);
  EXPECT_EQ(object.get(), nullptr);
  ASSERT_TRUE(Run("PreLoader.EndPreLoad()"));  // nothing left to end
  EXPECT_EQ(Eval("calls"), "1");
}

}  // namespace
