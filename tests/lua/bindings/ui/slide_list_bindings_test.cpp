// The slide list's bound types: their member counts, and a script that fills a list through its
// callbacks, selects, and reads and sets its slots.
#include <gmock/gmock.h>

#include "engine/core/gameobject.h"
#include "engine/luart/lua_stack.h"
#include "engine/ui/rect/rect_transform.h"
#include "engine/ui/setup/engine_ui.h"
#include "lua/bindings/bind_lists.h"
#include "support/lua_fixture.h"
#include "support/lua_surface.h"
#include "ui/lists/ui_slide_list.h"

namespace {

using luatest::Surface;
using luatest::SurfaceOf;

// Drives the slide list from Lua and checks what its callbacks, selection and slots report. The
// fixture sets up the engine UI before starting Lua with the bind lists. The filling test builds
// the slots in C++, hands list and content to the script as globals, and lets the script set the
// callbacks before the item count, which triggers the first fill. Later steps select items by
// sliding and by a plain call, then read and move one slot.
class SlideListBindingsTest : public luatest::LuaTest {
 protected:
  SlideListBindingsTest() {
    engine::SetUpEngineUI();
    engine::LuaEnvironmentOptions options;
    options.registrars = qv::AllBindLists();
    Start(options);
  }
};

TEST_F(SlideListBindingsTest, EveryBoundTypeHasTheMembersOfItsScriptInterface) {
  EXPECT_EQ(SurfaceOf<qv::UISlideList>(L()), (Surface{0, 12, 9, 6}));
  EXPECT_EQ(SurfaceOf<qv::UISlideListItem>(L()), (Surface{0, 5, 7, 6}));
  EXPECT_EQ(Eval("UISlideList().runningDuration"), "0.5");
  EXPECT_THAT(Eval("select(2, pcall(UISlideListItem))"), testing::HasSubstr("has no constructor"));
}

TEST_F(SlideListBindingsTest, ScriptsFillASlideListThroughItsCallbacks) {
  engine::GameObject* go = engine().CreateGameObject("Slide");
  go->AddComponent<engine::RectTransform>()->set_sizeDelta({300, 100});
  engine::GameObject* contentGo = engine().CreateGameObject("Content", go->transform());
  auto* content = contentGo->AddComponent<engine::RectTransform>();
  // Three slots of width 100 stand side by side, centred on the content: x is -100, 0 and 100.
  for (int i = 0; i < 3; ++i) {
    auto* slot = engine().CreateGameObject("Slot", contentGo->transform())->AddComponent<engine::RectTransform>();
    slot->set_sizeDelta({100, 100});
    slot->localPosition = {-100.f + 100.f * static_cast<float>(i), 0, 0};
  }
  auto* list = go->AddComponent<qv::UISlideList>();
  engine::LuaPush(L(), list);
  lua_setglobal(L(), "list");
  engine::LuaPush(L(), content);
  lua_setglobal(L(), "content");
  const int top = lua_gettop(L());
  ASSERT_TRUE(Run(R"(
    log = {}
    list.content = content
    list.selectTemplateIndex = 1
    list:Init(function(item, name, index, async) log[#log + 1] = "init" .. index end,
      function(item, index, async) log[#log + 1] = "fill" .. index end,
      function(item, index) log[#log + 1] = "select" .. index end,
      function(item, index) log[#log + 1] = "unselect" .. index end)
    list:SetListItemCount(8, 4, true)
  )"));
  EXPECT_EQ(lua_gettop(L()), top);
  // Item 4 goes to the slot at template index 1, the middle one, so the three slots hold 3, 4 and
  // 5. Nothing was selected before, hence no unselect entry.
  EXPECT_EQ(Eval("table.concat(log, ' ')"), "init3 fill3 init4 fill4 select4 init5 fill5");
  EXPECT_EQ(Eval("list.totalItemCount"), "8");
  EXPECT_EQ(Eval("list:SelectItem(6, false, false, 0, false, 0)"), "true");
  EXPECT_EQ(Eval("list:IsRunning()"), "true");
  // The slide to item 6 spreads over frames, so the list has to be given enough of them to come to
  // rest.
  Frames(40);
  EXPECT_EQ(Eval("list:IsRunning()"), "false");
  ASSERT_TRUE(Run("list:SelectItem(0)"));
  EXPECT_EQ(list->curSelectItemIndex(), 0);
  EXPECT_EQ(Eval("list.preferEaseFunc ~= nil"), "true");
  // After item 0 is selected, entry 1 of the list holds item 1, a slot that is not selected.
  engine::LuaPush(L(), list->itemList()[1].get());
  lua_setglobal(L(), "slot");
  ASSERT_TRUE(Run(R"(
    slotIndex = slot.itemIndex
    slot.position = 42
    slotSelected = slot.isSelected
  )"));
  EXPECT_EQ(Eval("slotIndex"), "1");
  EXPECT_EQ(Eval("slotSelected"), "false");
  // Setting position from the script moves the slot along x; no frame runs in between that could
  // shift it again.
  EXPECT_FLOAT_EQ(list->itemList()[1]->transform()->localPosition.x, 42);
}

}  // namespace
