// The loop list's bound types: their member counts, and a script that initialises a list with
// its callbacks, reads its items and moves it.
#include <gmock/gmock.h>

#include <nlohmann/json.hpp>

#include "engine/assets/asset_store.h"
#include "engine/core/template.h"
#include "engine/luart/lua_stack.h"
#include "engine/ui/controls/scroll_rect.h"
#include "engine/ui/setup/engine_ui.h"
#include "lua/bindings/bind_lists.h"
#include "support/lua_fixture.h"
#include "support/lua_surface.h"
#include "ui/lists/ui_loop_list_view.h"

namespace {

using luatest::Surface;
using luatest::SurfaceOf;

// Checks the loop list as Lua scripts see it, from bound member counts to callbacks that fill,
// refresh and move rows. The fixture brings up the engine UI, then starts Lua with the bind lists,
// which have to be in the options before Start. MakeList leaves an uninitialised list as a global;
// a script's InitListView fills it, and the results are read back as strings through Eval or from
// the Lua stack height.
class LoopListBindingsTest : public luatest::LuaTest {
 protected:
  LoopListBindingsTest() {
    engine::SetUpEngineUI();
    engine::LuaEnvironmentOptions options;
    options.registrars = qv::AllBindLists();
    Start(options);
  }
  // A list of 50-long rows in a viewport of 300, as the global "list".
  qv::UILoopListView* MakeList() {
    engine::GameObject* go = engine().CreateGameObject("List");
    auto* rt = go->AddComponent<engine::RectTransform>();
    rt->set_sizeDelta({100, 300});
    rt->set_pivot({0.5f, 1});
    auto* scroll = go->AddComponent<engine::ScrollRect>();
    engine::GameObject* contentGo = engine().CreateGameObject("Content", go->transform());
    auto* content = contentGo->AddComponent<engine::RectTransform>();
    // Pivot and both anchors sit at the top centre, so the content's top edge stays put while its
    // height grows downwards from 0.
    content->set_pivot({0.5f, 1});
    content->set_anchorMin({0.5f, 1});
    content->set_anchorMax({0.5f, 1});
    content->set_sizeDelta({100, 0});
    scroll->set_content(content);
    auto* list = go->AddComponent<qv::UILoopListView>();
    // The JSON library reads a brace list as an object when its entries are pairs starting with a
    // string, else as an array: {100, 50} stays two numbers.
    nlohmann::json rect = {{"type", "RectTransform"}, {"fields", {{"sizeDelta", {100, 50}}}}};
    list->mItemPrefabConfigList.push_back(
        {engine::NewAsset<engine::Template>("Row", nlohmann::json{{"name", "Row"}, {"components", {rect}}}), 0, 0, 0});
    engine::LuaPush(L(), list);
    lua_setglobal(L(), "list");
    return list;
  }
};

TEST_F(LoopListBindingsTest, EveryBoundTypeHasTheMembersOfItsScriptInterface) {
  EXPECT_EQ(SurfaceOf<qv::LoopListViewInitParam>(L()), (Surface{1, 0, 8, 8}));
  EXPECT_EQ(SurfaceOf<qv::UILoopListView>(L()), (Surface{0, 29, 15, 9}));
  EXPECT_EQ(SurfaceOf<qv::UILoopListViewItem>(L()), (Surface{0, 10, 18, 11}));
  EXPECT_EQ((SurfaceOf<qv::UILoopListViewLoadingItem, qv::UILoopListViewItem>(L())), (Surface{0, 3, 2, 2}));
  EXPECT_EQ(Eval("LoopListViewInitParam.CopyDefaultInitParam().mSnapFinishThreshold"), "0.0099999997764826");
  EXPECT_EQ(Eval("LoopListViewInitParam().mDistanceForRecycle0"), "300.0");
}

TEST_F(LoopListBindingsTest, ScriptsFillAListThroughItsCallbacks) {
  MakeList();
  ASSERT_TRUE(Run(R"(
    filled = {}
    local param = LoopListViewInitParam()
    param.mItemDefaultWithPaddingSize = 50
    list:InitListView(1000, function(index) return "Row" end,
      function(item, name, index, async) filled[#filled + 1] = name .. index end,
      function(item, index, async) item.startPosOffset = index end,
      nil, nil, param)
  )"));
  // Rows fill the viewport of 300 and another 300 beyond it: 600 / 50 = 12, with indices 0 to 11.
  EXPECT_EQ(Eval("#filled"), "12");
  EXPECT_EQ(Eval("filled[12]"), "Row11");
  EXPECT_EQ(Eval("list.ShownItemCount"), "12");
  EXPECT_EQ(Eval("list:GetShownItemByItemIndex(3).itemSize"), "50.0");
  EXPECT_EQ(Eval("list:GetShownItemByIndex(12)"), "nil");
  // With rows of 50, the 300 kept before item 500 holds 300 / 50 = 6 rows, so the first shown is
  // 500 - 6 = 494.
  ASSERT_TRUE(Run("list:MoveToItemIndex(500, 0)"));
  // The viewport's length before the item is filled too.
  EXPECT_EQ(Eval("list:GetShownItemByIndex(0).itemIndex"), "494");
  EXPECT_EQ(Eval("list:GetShownItemByItemIndex(500).startPosOffset"), "500.0");
  EXPECT_EQ(Eval("list.IsVertList"), "true");
}

TEST_F(LoopListBindingsTest, AScriptRefreshingItsItemFromItsRefreshCallbackIsServedAtTheNextFrame) {
  MakeList();
  // At index 2 the callback asks to refresh the row being refreshed. Served on the spot, this
  // would recurse; put off, it leaves the filling at 12 calls. The bound of 40 ends the chain of
  // asks.
  ASSERT_TRUE(Run(R"(
    refreshed = 0
    list:InitListView(100, nil, nil, function(item, index, async)
        refreshed = refreshed + 1
        if index == 2 and refreshed < 40 then list:RefreshItem(2) end
      end, nil, nil, nil)
  )"));
  EXPECT_EQ(Eval("refreshed"), "12");
  const int top = lua_gettop(L());
  // Asked from outside a callback, the refresh runs at once, which makes the count 13 before a
  // frame passes.
  ASSERT_TRUE(Run("list:RefreshItem(2)"));
  EXPECT_EQ(Eval("refreshed"), "13");
  Frames();
  // The deferred refresh refetched the shown items once, the nested ask inside it again later.
  EXPECT_EQ(Eval("list.ShownItemCount"), "12");
  EXPECT_EQ(lua_gettop(L()), top);
  EXPECT_EQ(Eval("list:GetItemPrefabConfig('Row').mPadding"), "0.0");
  EXPECT_EQ(Eval("list:GetItemPrefabConfig('Row').mItemPrefab"), "Row");
  EXPECT_EQ(Eval("list:GetItemPrefabConfig('Nothing')"), "nil");
}

TEST_F(LoopListBindingsTest, ScriptsDriveALoadingRow) {
  // Setting state 2 twice fires its event once, since the second call changes nothing. State 1
  // fires its event and then falls back, so loadingState reads 0. The row was never put in a list,
  // and its callbacks receive index -1.
  ASSERT_TRUE(Run(R"(
    row = UILoopListViewLoadingItem()
    events = {}
    row:SetLoadingEvent(2, function(index) events[#events + 1] = "pulling" .. index end)
    row:SetLoadingEvent(1, function(index) events[#events + 1] = "loaded" .. index end)
    row.loadingItemSize = 80
    row:SetLoadingState(2)
    row:SetLoadingState(2)
    row:SetLoadingState(1)
  )"));
  EXPECT_EQ(Eval("row.loadingItemSize"), "80.0");
  EXPECT_EQ(Eval("row.loadingState"), "0");
  EXPECT_EQ(Eval("table.concat(events, ',')"), "pulling-1,loaded-1");
  EXPECT_EQ(Eval("row.isLoadingItem"), "true");
}

}  // namespace
