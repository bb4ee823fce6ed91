// The widgets' bound types: their member counts, and scripts that drive notification dots.
#include <gmock/gmock.h>

#include <memory>
#include <string>

#include "engine/assets/asset_store.h"
#include "engine/core/gameobject.h"
#include "engine/luart/lua_stack.h"
#include "engine/ui/controls/button.h"
#include "lua/bindings/engine/engine_bindings.h"
#include "lua/bindings/ui/ui_bindings.h"
#include "support/lua_fixture.h"
#include "support/lua_surface.h"
#include "support/red_point_tree.h"
#include "ui/widgets/palette.h"
#include "ui/widgets/red_point_manager.h"
#include "ui/widgets/ui_data_handler.h"
#include "ui/widgets/ui_image_loader.h"
#include "ui/widgets/ui_multi_image_value_to.h"
#include "ui/widgets/ui_status_control.h"
#include "ui/widgets/ui_tab.h"
#include "ui/widgets/ui_value_to.h"

namespace {

using luatest::Surface;
using luatest::SurfaceOf;
using qv::RedPointManager;
using qv::QuorvanUI::UIMultiImageValueTo;
using qv::QuorvanUI::UITab;
using qv::QuorvanUI::UITabItem;
using testing::HasSubstr;

// Registers a hand-picked list in place of all bindings, so scripts in these tests see only the
// types named here. A test that uses another type must add its reg function to the list.
class WidgetsBindingsTest : public luatest::LuaTest {
 protected:
  WidgetsBindingsTest() {
    engine::LuaEnvironmentOptions options;
    options.registrars = {&qv::Lua_Object::reg,
                          &qv::Lua_Component::reg,
                          &qv::Lua_Behaviour::reg,
                          &qv::Lua_GameObject::reg,
                          &qv::Lua_EngineEventBase::reg,
                          &qv::Lua_EngineEvent::reg,
                          &qv::Lua_UIImageLoader::reg,
                          &qv::Lua_RedPointManager::reg,
                          &qv::Lua_RedPointItem::reg,
                          &qv::Lua_QuorvanUI_UIImageValueTo::reg,
                          &qv::Lua_QuorvanUI_UIScrollbarValueTo::reg,
                          &qv::Lua_QuorvanUI_UITextValueTo::reg,
                          &qv::Lua_QuorvanUI_UIMultiImageValueTo::reg,
                          &qv::Lua_QuorvanUI_UITab::reg,
                          &qv::Lua_QuorvanUI_UITabItem::reg,
                          &qv::Lua_UIStatusControl::reg,
                          &qv::Lua_UIStatusControl_Status::reg,
                          &qv::Lua_Palette::reg,
                          &qv::Lua_QuorvanUI_UIDataHandler::reg};
    Start(options);
  }
};

// Counts are in the order static functions, methods, readable and writable properties, as the
// scripts below use them: RedPointManager's one readable property is INSTANCE and its one method
// GetPointResult. Palette is measured against engine::Object because it is an asset, not a
// component.
TEST_F(WidgetsBindingsTest, EveryBoundTypeHasTheMembersOfItsScriptInterface) {
  EXPECT_EQ(SurfaceOf<qv::UIImageLoader>(L()), (Surface{0, 1, 3, 4}));
  EXPECT_EQ(SurfaceOf<RedPointManager>(L()), (Surface{6, 1, 1, 0}));
  EXPECT_EQ(SurfaceOf<qv::RedPointItem>(L()), (Surface{0, 0, 4, 4}));
  EXPECT_EQ(SurfaceOf<UIMultiImageValueTo>(L()), (Surface{0, 3, 8, 2}));
  EXPECT_EQ(SurfaceOf<UITab>(L()), (Surface{0, 5, 2, 1}));
  EXPECT_EQ(SurfaceOf<UITabItem>(L()), (Surface{0, 5, 7, 4}));
  EXPECT_EQ(SurfaceOf<qv::QuorvanUI::UITextValueTo>(L()), (Surface{0, 1, 1, 0}));
  EXPECT_EQ(SurfaceOf<qv::QuorvanUI::UIImageValueTo>(L()), (Surface{0, 1, 1, 0}));
  EXPECT_EQ(SurfaceOf<qv::QuorvanUI::UIScrollbarValueTo>(L()), (Surface{0, 1, 1, 0}));
  EXPECT_EQ(SurfaceOf<qv::UIStatusControl>(L()), (Surface{0, 4, 1, 1}));
  EXPECT_EQ(SurfaceOf<qv::QuorvanUI::UIDataHandler>(L()), (Surface{0, 6, 4, 4}));
  EXPECT_EQ((SurfaceOf<qv::Palette, engine::Object>(L())), (Surface{2, 4, 2, 0}));
  // Calling one of these types from a script must raise the "has no constructor" error, which
  // pcall catches and select(2, ...) hands over as text.
  for (const char* name :
       {"UIImageLoader", "RedPointManager", "RedPointItem", "QuorvanUI.UIMultiImageValueTo", "QuorvanUI.UITab",
        "QuorvanUI.UITabItem", "QuorvanUI.UITextValueTo", "QuorvanUI.UIImageValueTo", "QuorvanUI.UIScrollbarValueTo",
        "UIStatusControl", "QuorvanUI.UIDataHandler"})
    EXPECT_THAT(Eval("select(2, pcall(" + std::string(name) + "))"), HasSubstr("has no constructor")) << name;
  // Palette is the exception in this group: a script can make one by calling the type.
  EXPECT_EQ(Eval("Palette() ~= nil"), "true");
}

// Follows one tree of keys through binding, a full check, a check of one leaf, a filtered check
// and an unbinding. The steps build on each other: flags and bindings set early still hold later,
// so moving a step changes what the following ones expect.
TEST_F(WidgetsBindingsTest, ScriptChecksDriveATreeOfDotsBoundAndUnbound) {
  ASSERT_TRUE(Run(qvtest::kRedPointTree));
  engine::GameObject* rootDot = engine::GameObject::Create("rootDot");
  engine::GameObject* leafDot = engine::GameObject::Create("leafDot");
  engine::LuaPush(L(), rootDot);
  lua_setglobal(L(), "rootDot");
  engine::LuaPush(L(), leafDot);
  lua_setglobal(L(), "leafDot");
  ASSERT_TRUE(Run("RedPointManager.BindPointItem(rootDot, 'root') RedPointManager.BindPointItem(leafDot, 'g3.s4.l5')"));
  // No flag is set yet, so after a frame the bound root dot has been hidden and the section's
  // result is false.
  Frames(1);
  EXPECT_FALSE(rootDot->activeSelf());
  EXPECT_EQ(Eval("RedPointManager.INSTANCE:GetPointResult('g3.s4')"), "false");

  ASSERT_TRUE(Run("flags['g3.s4.l5'] = true calls = 0 RedPointManager.CheckAll()"));
  // calls was set to zero in the same script, so the number belongs to this CheckAll alone. It
  // fits a root with three levels of ten children each: 1 + 10 + 100 + 1000 = 1111.
  EXPECT_EQ(Eval("calls"), "1111");  // every key once
  // One true leaf turns its section and the root true, so both dots show. No frame is run in
  // between: CheckAll updates bound dots before it returns. The neighbouring section g3.s5 stays
  // false.
  EXPECT_TRUE(rootDot->activeSelf());
  EXPECT_TRUE(leafDot->activeSelf());
  EXPECT_EQ(Eval("RedPointManager.INSTANCE:GetPointResult('g3.s4') and not "
                 "RedPointManager.INSTANCE:GetPointResult('g3.s5')"),
            "true");

  // A check of one leaf with data reaches its ancestors and their other children.
  ASSERT_TRUE(
      Run("flags['g3.s4.l5'] = false got = nil calls = 0 "
          "RedPointManager.BindKey('g3.s4.l5', function(data) got = data and data.n calls = calls + 1 return false "
          "end, nil, nil) "
          "RedPointManager.Check('g3.s4.l5', '', {n = 42}, true)"));
  // Binding the key again replaced the leaf's function, and the table given to Check arrives as
  // its data argument.
  EXPECT_EQ(Eval("got"), "42");
  // The new leaf function adds to calls itself, so the total is still 1111: the leaf and the other
  // 1110 keys. With the only true leaf now false, both dots go dark again.
  EXPECT_EQ(Eval("calls"), "1111");
  EXPECT_FALSE(rootDot->activeSelf());
  EXPECT_FALSE(leafDot->activeSelf());

  // Section filters came from the table's text forms; numbers count by their text.
  ASSERT_TRUE(
      Run("calls = 0 RedPointManager.Check('g1.s1', 'bag', nil, true) a = calls "
          "RedPointManager.Check('g1.s1', '7', nil, true) b = calls"));
  // The filter 'bag' does not match the section, so no check runs and a is 0. The text '7'
  // matches, and since calls was still 0 after the first check, b counts the second one alone.
  EXPECT_EQ(Eval("a .. ',' .. b"), "0,1111");  // the whole tree, through the section's ancestors

  // An unbound dot no longer follows its key.
  ASSERT_TRUE(Run("RedPointManager.UnbindPointItem(rootDot) flags['g1.s1.l1'] = true RedPointManager.CheckAll()"));
  // The previous checks left the dot hidden. The new flag makes the root's result true, so a dot
  // still bound to it would have been shown; the key keeps its result without a dot.
  EXPECT_FALSE(rootDot->activeSelf());
  EXPECT_EQ(Eval("RedPointManager.INSTANCE:GetPointResult('root')"), "true");
}

// Covers two ways to fail: one function raises an error, the other returns a string where a
// boolean is needed. Only 'odd' is checked by name, but it lists 'broken', so that key is checked
// too.
TEST_F(WidgetsBindingsTest, AScriptCheckThatFailsIsLoggedAndCountsAsFalse) {
  ASSERT_TRUE(
      Run("RedPointManager.BindKey('broken', function() error('boom') end, nil, nil) "
          "RedPointManager.BindKey('odd', function() return 'yes' end, {'broken'}, nil) "
          "RedPointManager.Check('odd', '', nil, true)"));
  EXPECT_EQ(Eval("RedPointManager.INSTANCE:GetPointResult('broken')"), "false");
  // 'yes' would be true in a Lua condition, yet it is not converted: the check counts as failed,
  // gives false and logs the key's name.
  EXPECT_EQ(Eval("RedPointManager.INSTANCE:GetPointResult('odd')"), "false");
  EXPECT_TRUE(log_.Contains("boom"));
  EXPECT_TRUE(log_.Contains("the check of key odd failed"));
}

TEST_F(WidgetsBindingsTest, DestroyReleasesTheScriptFunctionsAndUnbindingAfterwardsMakesNoManager) {
  ASSERT_TRUE(
      Run("RedPointManager.BindKey('k', function() return true end, nil, nil) "
          "RedPointManager.Destroy() RedPointManager.UnbindPointItem(nil)"));
  // The search must come before the next line, because reading INSTANCE provides a manager again.
  // At this point neither Destroy nor the late UnbindPointItem may have left one behind.
  EXPECT_EQ(engine::GameObject::Find("RedPointManager"), nullptr);
  // The manager handed out after Destroy knows nothing of 'k', and asking it for that key gives
  // false and not an error.
  EXPECT_EQ(Eval("RedPointManager.INSTANCE:GetPointResult('k')"), "false");
}

// Goes through three widgets in turn, each with its good path and the error text a script gets for
// a wrong index, an unknown status or an absent palette.
TEST_F(WidgetsBindingsTest, ScriptsSelectTabsSetStatusesAndPickColours) {
  engine::GameObject* root = engine::GameObject::Create("tabs");
  // Both items are complete, with button and UITabItem, before the UITab joins the parent. Nothing
  // hands them over, so the Count of 2 below shows that the tab finds them among its children.
  for (const char* name : {"a", "b"}) {
    engine::GameObject* go = engine::GameObject::Create(name, root->transform());
    go->AddComponent<engine::Button>();
    go->AddComponent<UITabItem>();
  }
  auto* tab = root->AddComponent<UITab>();
  engine::LuaPush(L(), tab);
  lua_setglobal(L(), "tab");
  ASSERT_TRUE(
      Run("picked = {} tab.onTabSelected = function(i) picked[#picked + 1] = i end tab:SelectTab(1, false, false)"));
  // The callback gets the index that was passed to SelectTab. The comparison holds because the
  // same C++ item pushed twice is equal in Lua.
  EXPECT_EQ(Eval("picked[1] .. ',' .. tab.Count .. ',' .. tostring(tab.selected == tab:GetItem(1))"), "1,2,true");
  // With two tabs, index 5 is out of range and raises an error that names the index, without any
  // change of selection being reported as success.
  EXPECT_THAT(Eval("select(2, pcall(function() tab:SelectTab(5, false, false) end))"), HasSubstr("tab index 5"));

  auto* control = root->AddComponent<qv::UIStatusControl>();
  // Fills the control by hand as loading would. The list takes ownership of the status, so the
  // local pointer is empty after the move, and OnAfterDeserialize must follow so that the control
  // takes in the finished list.
  auto status = std::make_unique<qv::UIStatusControl::Status>();
  status->_name = "on";
  control->_statusList.push_back(std::move(status));
  control->OnAfterDeserialize();
  engine::LuaPush(L(), control);
  lua_setglobal(L(), "control");
  ASSERT_TRUE(Run("before = tostring(control.status) control.status = 'on'"));
  // Before the first assignment the status reads as nil; afterwards it reads as the name that was
  // set, and GetStatus finds the entry under that name.
  EXPECT_EQ(Eval("before .. ',' .. control.status .. ',' .. control:GetStatus('on').name"), "nil,on,on");
  EXPECT_THAT(Eval("select(2, pcall(function() control.status = 'off' end))"), HasSubstr("Cant find status:off"));

  // Must run before the palette below exists, since it expects the error for having none.
  EXPECT_THAT(Eval("select(2, pcall(function() return Palette.Pick('red') end))"),
              HasSubstr("Palette not found. Should be created"));
  // Keys and colours are parallel lists: entry 0 of one belongs to entry 0 of the other. The two
  // calls after them repeat the loading steps, after which the static functions find this palette
  // without being given it.
  auto* palette = engine::NewAsset<qv::Palette>();
  palette->_keys = {"red"};
  palette->_colors = {{1, 0, 0, 1}};
  palette->OnAfterDeserialize();
  palette->OnEnable();
  // Red (1, 0, 0, 1) becomes six hex digits, so the alpha value is left out.
  EXPECT_EQ(Eval("Palette.PickHex('red')"), "FF0000");
  // Lua lists start at 1, so colorKeys[1] is the first entry of _keys.
  EXPECT_EQ(Eval("Palette.colorKeys[1]"), "red");
}

TEST_F(WidgetsBindingsTest, ScriptsKeepAnyValueInADataBag) {
  engine::LuaPush(L(), engine::GameObject::Create("data")->AddComponent<qv::QuorvanUI::UIDataHandler>());
  lua_setglobal(L(), "bag");
  ASSERT_TRUE(
      Run("t = {} bag:SetUIData('n', 5) bag:AddUIData('t', t) bag:AddUIData('f', 1.5) bag.UIStringData = 'x' "
          "same = bag:GetUIData('t') == t"));
  // The bag gives back the very table it was given, not a copy: == on plain tables compares
  // identity.
  EXPECT_EQ(Eval("same"), "true");
  // The pieces are "5" as text, 5 as an integer, "1.5" as text and "x", joined to "551.5x".
  EXPECT_EQ(Eval("bag:GetUIStrData('n') .. bag:GetUIIntData('n') .. bag:GetUIStrData('f') .. bag.UIStringData"),
            "551.5x");
  // A key that was never set reads as nil, while a stored 1.5 asked for as an integer raises an
  // error and is not rounded.
  EXPECT_EQ(Eval("bag:GetUIData('none')"), "nil");
  EXPECT_THAT(Eval("select(2, pcall(function() return bag:GetUIIntData('f') end))"),
              HasSubstr("not in a correct format"));
}

}  // namespace
