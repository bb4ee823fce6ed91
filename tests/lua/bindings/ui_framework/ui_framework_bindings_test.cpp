// The UI framework's bound types: their member counts, and scripts that install the loaders,
// navigate pages and hold a show with the pre-show hook.
#include "lua/bindings/ui_framework/ui_framework_bindings.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/luart/lua_class.h"
#include "engine/luart/lua_stack.h"
#include "engine/ui/setup/engine_ui.h"
#include "lua/bindings/bind_lists.h"
#include "support/lua_fixture.h"
#include "support/lua_surface.h"
#include "ui/framework/register_types.h"
#include "ui/framework/ui_assembly_cache.h"
#include "ui/framework/ui_group.h"
#include "ui/framework/ui_group_loader.h"
#include "ui/framework/ui_identifier.h"
#include "ui/framework/ui_page.h"
#include "ui/framework/ui_scene.h"
#include "ui/framework/ui_scene_manager.h"

namespace {

using luatest::Surface;
using luatest::SurfaceOf;
using luatest::SurfaceOfBaseless;

// Starts each test with one live UIScene on an object called "MainUI", which scripts reach as
// UISceneManager.Current.
class UIFrameworkBindingsTest : public luatest::LuaTest {
 protected:
  // UI set-up and type registration come before Start, so the framework's types are known when
  // scripts begin to run, for example when one adds a component by the name "UIPage".
  UIFrameworkBindingsTest() {
    engine::SetUpEngineUI();
    qv::RegisterUIFrameworkTypes();
    engine::LuaEnvironmentOptions options;
    options.registrars = qv::AllBindLists();
    Start(options);
    engine::GameObject* go = engine().CreateGameObject("MainUI");
    // The object is switched off while the scene is added, so the component's wake-up waits for
    // SetActive(true), when the object is complete.
    go->SetActive(false);
    go->AddComponent<qv::UIScene>();
    go->SetActive(true);
  }
  // Looks only for the missing-constructor message; a value or a different error counts as having
  // one.
  bool HasConstructor(const std::string& scriptName) {
    return Eval("select(2, pcall(" + scriptName + "))").find("has no constructor") == std::string::npos;
  }
};

// UIGroup and UIPage are measured against UIAssembly, so its members are not counted twice. The
// baseless form serves the two types that name no engine base: the shared pointer to UIActionOp
// and UISceneManager.
TEST_F(UIFrameworkBindingsTest, EveryBoundTypeHasTheMembersOfItsScriptInterface) {
  EXPECT_EQ(SurfaceOf<qv::UIAssembly>(L()), (Surface{0, 12, 10, 3}));
  EXPECT_EQ((SurfaceOf<qv::UIGroup, qv::UIAssembly>(L())), (Surface{0, 2, 6, 4}));
  EXPECT_EQ(SurfaceOf<qv::UIGroupLoader>(L()), (Surface{0, 6, 10, 6}));
  EXPECT_EQ(SurfaceOfBaseless<std::shared_ptr<qv::UIActionOp>>(L()), (Surface{0, 3, 2, 0}));
  EXPECT_EQ((SurfaceOf<qv::UIPage, qv::UIAssembly>(L())), (Surface{0, 4, 5, 5}));
  EXPECT_EQ(SurfaceOf<qv::UIAssemblyCache>(L()), (Surface{3, 0, 4, 3}));
  EXPECT_EQ(SurfaceOfBaseless<qv::UISceneManager>(L()), (Surface{8, 0, 2, 0}));
  EXPECT_EQ(SurfaceOf<qv::UIScene>(L()), (Surface{0, 22, 8, 9}));
  EXPECT_EQ(SurfaceOf<qv::UIIdentifier>(L()), (Surface{0, 5, 2, 1}));
  for (const char* name : {"UIGroup", "UIActionOp", "UIPage", "UISceneManager"})
    EXPECT_TRUE(HasConstructor(name)) << name;
  for (const char* name : {"UIAssembly", "UIGroupLoader", "UIAssemblyCache", "UIScene", "UIIdentifier"})
    EXPECT_FALSE(HasConstructor(name)) << name;
}

// The loader makes an object called "instance" and counts its calls. The pre-show hook keeps the
// operation it is given and calls Wait on it, so Show(0) returns with the page still inactive. The
// hook checks for nil before it uses the operation.
TEST_F(UIFrameworkBindingsTest, ScriptsInstallALoaderShowPagesHoldAShowAndGoBack) {
  ASSERT_TRUE(Run(R"(
    loads = 0
    UIAssemblyCache.CustomLoader = function(path)
      loads = loads + 1
      local go = GameObject("instance")
      return go:AddComponent("UIPage")
    end
    local unit = UIAssemblyCache.Load("ui/pages/Shop.prefab")
    named = unit.gameObject.name
    again = UIAssemblyCache.Load("ui/pages/Shop.prefab") == unit
    scene = UISceneManager.Current
    held = nil
    unit.onPreShow = function(op) if op ~= nil then op:Wait() held = op end end
    unit:Show(0)
    waiting = held.keepWaiting
    shownBefore = unit.isActive
  )"));
  // Two loads of one path run the loader once; the second gets the cached page, which is also why
  // "again" is true.
  EXPECT_EQ(Eval("loads"), "1");
  // The page's object is renamed after the path: "ui/pages/Shop.prefab" without folder and
  // extension gives "Shop", not the loader's "instance".
  EXPECT_EQ(Eval("named"), "Shop");
  EXPECT_EQ(Eval("again"), "true");
  EXPECT_EQ(Eval("scene.gameObject.name"), "MainUI");
  EXPECT_EQ(Eval("waiting"), "true");
  EXPECT_EQ(Eval("shownBefore"), "false");
  // Pulse ends the wait that the hook began. The page is checked a frame later, once the held show
  // has had time to go on.
  ASSERT_TRUE(Run("held:Pulse()"));
  Frames(1);
  EXPECT_EQ(Eval("UIAssemblyCache.Get('ui/pages/Shop.prefab').isActive"), "true");
  ASSERT_TRUE(Run("scene:AddUI(UIPage()) other = scene:ContainsUI('UIPage') top = scene.topPageUrl"));
  // The page was made by calling the type and has no path, so the scene finds it under its type
  // name.
  EXPECT_EQ(Eval("other"), "true");
  EXPECT_EQ(Eval("top"), "");
  EXPECT_EQ(Eval("#UISceneManager.Scenes"), "1");
  // The message arrives without a script position in front of it, so the whole text can be
  // compared.
  EXPECT_EQ(Eval("select(2, pcall(UIAssemblyCache.Get, ''))"), "Page name can not be null!");
}

}  // namespace
