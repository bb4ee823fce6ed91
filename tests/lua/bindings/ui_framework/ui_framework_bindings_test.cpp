// The UI framework's bound types: their member counts, and scripts that install the loaders,
// navigate pages and hold a show with the pre-show hook.
#include "lua/bindings/ui_framework/ui_framework_bindings.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/luart/lua_class.h"
#include "engine/luart/lua_stack.h"
#include "engine/ui/setup/engine_ui.h"
#include "lua/bindings/bind_lists.h"
#include "lua/bindings/ui/ui_bindings.h"
#include "support/lua_fixture.h"
#include "ui/framework/register_types.h"
#include "ui/framework/ui_assembly_cache.h"
#include "ui/framework/ui_group.h"
#include "ui/framework/ui_group_loader.h"
#include "ui/framework/ui_identifier.h"
#include "ui/framework/ui_page.h"
#include "ui/framework/ui_scene.h"
#include "ui/framework/ui_scene_manager.h"

namespace {

// The script interface of one class, as its tables hold it.
struct Shape {
  int statics = 0, instance = 0, readable = 0, writable = 0;
  bool constructor = false;
  friend bool operator==(const Shape&, const Shape&) = default;
  friend std::ostream& operator<<(std::ostream& out, const Shape& s) {
    return out << s.statics << " static, " << s.instance << " instance, " << s.readable << " readable, " << s.writable
               << " writable" << (s.constructor ? ", constructor" : "");
  }
};

class UIFrameworkCountsTest : public luatest::LuaTest {
 protected:
  // Only the framework's own wrappers: no base is registered, so every name is the class's own.
  UIFrameworkCountsTest() {
    engine::LuaEnvironmentOptions options;
    options.registrars = {&qv::Lua_UIAssembly::reg,     &qv::Lua_UIGroup::reg, &qv::Lua_UIGroupLoader::reg,
                          &qv::Lua_UIActionOp::reg,     &qv::Lua_UIPage::reg,  &qv::Lua_UIAssemblyCache::reg,
                          &qv::Lua_UISceneManager::reg, &qv::Lua_UIScene::reg, &qv::Lua_UIIdentifier::reg};
    Start(options);
  }
  int Count(int tableRef, int type) {
    if (tableRef == LUA_NOREF) return 0;
    int n = 0;
    lua_rawgeti(L(), LUA_REGISTRYINDEX, tableRef);
    lua_pushnil(L());
    while (lua_next(L(), -2) != 0) {
      const bool named = lua_type(L(), -2) == LUA_TSTRING && std::string(lua_tostring(L(), -2)).rfind("__", 0) != 0;
      if (named && lua_type(L(), -1) == type) ++n;
      lua_pop(L(), 1);
    }
    lua_pop(L(), 1);
    return n;
  }
  template <class T>
  Shape ShapeOf(const std::string& scriptName) {
    const engine::LuaClassInfo* c = engine::lua_detail::FindClass(L(), engine::LuaKeyOf<T>());
    if (c == nullptr) return {};
    Shape s;
    s.statics = Count(c->classTable, LUA_TFUNCTION);
    s.instance = Count(c->members, LUA_TFUNCTION);
    s.readable = Count(c->getters, LUA_TFUNCTION) + Count(c->staticGetters, LUA_TFUNCTION);
    s.writable = Count(c->setters, LUA_TFUNCTION) + Count(c->staticSetters, LUA_TFUNCTION);
    s.constructor = Eval("select(2, pcall(" + scriptName + "))").find("has no constructor") == std::string::npos;
    return s;
  }
  // A unit type's members without those it inherits from UIAssembly.
  template <class T>
  Shape OwnShapeOf(const std::string& scriptName) {
    Shape s = ShapeOf<T>(scriptName);
    const Shape base = ShapeOf<qv::UIAssembly>("UIAssembly");
    s.statics -= base.statics;
    s.instance -= base.instance;
    s.readable -= base.readable;
    s.writable -= base.writable;
    return s;
  }
};

TEST_F(UIFrameworkCountsTest, EveryBoundTypeHasTheMembersOfItsScriptInterface) {
  const std::map<std::string, Shape> counts = {
      {"UIAssembly", ShapeOf<qv::UIAssembly>("UIAssembly")},
      {"UIGroup", OwnShapeOf<qv::UIGroup>("UIGroup")},
      {"UIGroupLoader", ShapeOf<qv::UIGroupLoader>("UIGroupLoader")},
      {"UIActionOp", ShapeOf<std::shared_ptr<qv::UIActionOp>>("UIActionOp")},
      {"UIPage", OwnShapeOf<qv::UIPage>("UIPage")},
      {"UIAssemblyCache", ShapeOf<qv::UIAssemblyCache>("UIAssemblyCache")},
      {"UISceneManager", ShapeOf<qv::UISceneManager>("UISceneManager")},
      {"UIScene", ShapeOf<qv::UIScene>("UIScene")},
      {"UIIdentifier", ShapeOf<qv::UIIdentifier>("UIIdentifier")},
  };
  const std::map<std::string, Shape> expected = {
      {"UIAssembly", {0, 12, 10, 3, false}},   {"UIGroup", {0, 2, 6, 4, true}},
      {"UIGroupLoader", {0, 6, 10, 6, false}}, {"UIActionOp", {0, 3, 2, 0, true}},
      {"UIPage", {0, 4, 5, 5, true}},          {"UIAssemblyCache", {3, 0, 4, 3, false}},
      {"UISceneManager", {8, 0, 2, 0, true}},  {"UIScene", {0, 22, 8, 9, false}},
      {"UIIdentifier", {0, 5, 2, 1, false}},
  };
  EXPECT_EQ(counts, expected);
}

class UIFrameworkBindingsTest : public luatest::LuaTest {
 protected:
  UIFrameworkBindingsTest() {
    engine::SetUpEngineUI();
    qv::RegisterUIFrameworkTypes();
    engine::LuaEnvironmentOptions options;
    for (const qv::BindList* list :
         {&qv::BindEngine::GetBindList(), &qv::BindEngineUI::GetBindList(), &qv::BindCustom::GetBindList()})
      options.registrars.insert(options.registrars.end(), list->begin(), list->end());
    Start(options);
    engine::GameObject* go = engine().CreateGameObject("MainUI");
    go->SetActive(false);
    go->AddComponent<qv::UIScene>();
    go->SetActive(true);
  }
};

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
  EXPECT_EQ(Eval("loads"), "1");
  EXPECT_EQ(Eval("named"), "Shop");
  EXPECT_EQ(Eval("again"), "true");
  EXPECT_EQ(Eval("scene.gameObject.name"), "MainUI");
  EXPECT_EQ(Eval("waiting"), "true");
  EXPECT_EQ(Eval("shownBefore"), "false");
  ASSERT_TRUE(Run("held:Pulse()"));
  Frames(1);
  EXPECT_EQ(Eval("UIAssemblyCache.Get('ui/pages/Shop.prefab').isActive"), "true");
  ASSERT_TRUE(Run("scene:AddUI(UIPage()) other = scene:ContainsUI('UIPage') top = scene.topPageUrl"));
  EXPECT_EQ(Eval("other"), "true");
  EXPECT_EQ(Eval("top"), "");
  EXPECT_EQ(Eval("#UISceneManager.Scenes"), "1");
  EXPECT_EQ(Eval("select(2, pcall(UIAssemblyCache.Get, ''))"), "Page name can not be null!");
}

}  // namespace
