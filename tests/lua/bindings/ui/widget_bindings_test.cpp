// The relays' and widgets' bound types: their member counts and constructors, and scripts that
// set their callbacks and hear the events through them.
#include <gmock/gmock.h>

#include <string>

#include "engine/luart/lua_class.h"
#include "engine/luart/lua_stack.h"
#include "engine/ui/controls/button.h"
#include "engine/ui/eventsystem/event_data.h"
#include "engine/ui/rect/ui_behaviour.h"
#include "engine/ui/setup/engine_ui.h"
#include "lua/bindings/bind_lists.h"
#include "support/lua_fixture.h"
#include "support/lua_surface.h"
#include "ui/widgets/button_click_listener.h"
#include "ui/widgets/event_trigger_util.h"
#include "ui/widgets/ui_drag_event.h"
#include "ui/widgets/ui_drag_touch.h"
#include "ui/widgets/ui_multi_scroll.h"
#include "ui/widgets/ui_press_event.h"
#include "ui/widgets/ui_screen_click.h"
#include "ui/widgets/ui_text_size_fitter.h"

namespace {

using luatest::Surface;
using luatest::SurfaceOf;
using qv::Assets::UComponent::Component::UI::Button::ButtonClickListener;

// Holds one object, go_, that scripts know as the global "obj"; the widgets under test are added
// to it, so C++ and scripts work on the same components.
class WidgetBindingsTest : public luatest::LuaTest {
 protected:
  // The UI set-up and the full binding list are in place before Start makes the environment. "obj"
  // is set last, because the push needs both the Lua state and the object.
  WidgetBindingsTest() {
    engine::SetUpEngineUI();
    engine::LuaEnvironmentOptions options;
    options.registrars = qv::AllBindLists();
    Start(options);
    go_ = engine().CreateGameObject("Widget");
    engine::LuaPush(L(), go_);
    lua_setglobal(L(), "obj");
  }
  // Adds a component to go_ and publishes it under the given global name. The returned pointer and
  // the script global stand for the same component, so a test can drive it from C++ and see what
  // the script hears.
  template <class T>
  T* Global(const char* name) {
    T* c = go_->AddComponent<T>();
    engine::LuaPush(L(), c);
    lua_setglobal(L(), name);
    return c;
  }
  // Builds event data without an event system and with only the two positions filled in, which is
  // all that the drag and swipe distances here are worked out from.
  engine::PointerEventData Data(engine::Vector2 press, engine::Vector2 position) {
    engine::PointerEventData data(nullptr);
    data.pressPosition = press;
    data.position = position;
    return data;
  }

  engine::GameObject* go_ = nullptr;
};

// Going by the members the scripts use, the four numbers count static functions, methods, readable
// properties and writable ones. EventTriggerUtil, called only through its type, is {4, 0, 0, 0}.
// Adding or dropping a bound member changes these numbers.
TEST_F(WidgetBindingsTest, EveryBoundTypeHasTheMembersOfItsScriptInterface) {
  EXPECT_EQ(SurfaceOf<qv::UIDragEvent>(L()), (Surface{0, 6, 1, 1}));
  EXPECT_EQ(SurfaceOf<qv::UIPressEvent>(L()), (Surface{0, 11, 4, 4}));
  EXPECT_EQ(SurfaceOf<qv::UIMultiScroll>(L()), (Surface{0, 3, 3, 1}));
  EXPECT_EQ(SurfaceOf<qv::QuorvanUI::UIDragTouch>(L()), (Surface{0, 6, 1, 1}));
  EXPECT_EQ(SurfaceOf<qv::EventTriggerUtil>(L()), (Surface{4, 0, 0, 0}));
  EXPECT_EQ(SurfaceOf<qv::QuorvanUI::UITextSizeFitter>(L()), (Surface{0, 0, 3, 1}));
  EXPECT_EQ(SurfaceOf<qv::UIScreenClick>(L()), (Surface{1, 0, 5, 2}));
  EXPECT_EQ((SurfaceOf<ButtonClickListener, engine::UIBehaviour>(L())), (Surface{0, 0, 1, 2}));
  // pcall returns false and the message when a call fails, and select(2, ...) picks out that
  // message. Only the text "has no constructor" counts as a missing constructor; any other outcome
  // gives true.
  const auto constructs = [this](const std::string& name) {
    return Eval("select(2, pcall(" + name + "))").find("has no constructor") == std::string::npos;
  };
  EXPECT_TRUE(constructs("UIDragEvent"));
  EXPECT_TRUE(constructs("Assets.UComponent.Component.UI.Button.ButtonClickListener"));
  for (const char* name : {"UIPressEvent", "UIMultiScroll", "QuorvanUI.UIDragTouch", "EventTriggerUtil",
                           "QuorvanUI.UITextSizeFitter", "UIScreenClick"}) {
    EXPECT_FALSE(constructs(name)) << name;
  }
}

TEST_F(WidgetBindingsTest, ScriptsHearDragsWithTheirEventData) {
  auto* drag = Global<qv::UIDragEvent>("drag");
  ASSERT_TRUE(Run(R"(
    began, moved = 0, nil
    drag:SetBeginDragEvent(function() began = began + 1 end)
    drag:SetDragEvent(function(data) moved = data.position.x - data.pressPosition.x end)
  )"));
  engine::PointerEventData data = Data({10, 0}, {22, 0});
  drag->OnBeginDrag(data);
  drag->OnDrag(data);
  EXPECT_EQ(Eval("began"), "1");
  // The drag runs from x = 10 to x = 22, so the script computes 22 - 10. The coordinates reach Lua
  // as floats, hence "12.0" and not "12".
  EXPECT_EQ(Eval("moved"), "12.0");
  // With isTouchAble off the same begin event must not reach the script, so the count stays at 1.
  ASSERT_TRUE(Run("drag.isTouchAble = false"));
  drag->OnBeginDrag(data);
  EXPECT_EQ(Eval("began"), "1");
}

// The distance limit of 5 decides between click and move. The tap travels 4 and is a click; the
// swipe travels -9, beyond the limit and leftwards, so the move callback gets false. The listener
// for id 4 runs after either callback at each release.
TEST_F(WidgetBindingsTest, ScriptsSetPressCallbacksAndSettings) {
  auto* press = Global<qv::UIPressEvent>("press");
  ASSERT_TRUE(Run(R"(
    calls = {}
    press.minPressMoveDistance = 5
    press:SetClickCallBack(function() calls[#calls + 1] = "click" end)
    press:SetPressMoveCallBack(function(right) calls[#calls + 1] = "move " .. tostring(right) end)
    press:AddUIEventListener(4, function() calls[#calls + 1] = "up event" end)
  )"));
  EXPECT_EQ(press->minPressMoveDistance(), 5);
  engine::PointerEventData tap = Data({0, 0}, {4, 0});
  press->OnPointerDown(tap);
  press->OnPointerUp(tap);
  engine::PointerEventData swipe = Data({0, 0}, {-9, 0});
  press->OnPointerDown(swipe);
  press->OnPointerUp(swipe);
  // No listener was added for id 2, so firing it adds nothing to the expected list.
  ASSERT_TRUE(Run("press:FireUIEvent(2)"));
  EXPECT_EQ(Eval("table.concat(calls, ', ')"), "click, up event, move false, up event");
}

TEST_F(WidgetBindingsTest, AClickListenerHandsBackTheScriptsData) {
  auto* button = go_->AddComponent<engine::Button>();
  Global<ButtonClickListener>("listener");
  ASSERT_TRUE(Run(R"(
    listener.data = {k = 5}
    listener.onClick = function(go, data) seen = go.name .. " " .. data.k end
  )"));
  // Gives the newly added components a frame to start before the button is invoked.
  Frames(1);
  button->onClick().Invoke();
  EXPECT_EQ(Eval("seen"), "Widget 5");
  EXPECT_EQ(Eval("listener.data.k"), "5");
}

// Add and Remove get the same local function, since a listener can only be matched by the function
// value it was added with. GetEntry gives nil for an id that nothing was added for.
TEST_F(WidgetBindingsTest, ScriptsAddAndRemoveTriggerListeners) {
  ASSERT_TRUE(Run(R"(
    downs = 0
    local function onDown() downs = downs + 1 end
    EventTriggerUtil.Add(obj, 2, onDown)
    entry = EventTriggerUtil.GetEntry(obj, 2)
    EventTriggerUtil.Remove(obj, 2, onDown)
    missing = EventTriggerUtil.GetEntry(obj, 3)
  )"));
  EXPECT_EQ(Eval("entry.eventID"), "2");
  EXPECT_EQ(Eval("tostring(missing)"), "nil");
  auto* trigger = go_->GetComponent<engine::EventTrigger>();
  // The test adds no EventTrigger itself, so finding one here shows that the script's Add put it
  // on the object.
  ASSERT_NE(trigger, nullptr);
  engine::PointerEventData data(nullptr);
  trigger->OnPointerDown(data);
  EXPECT_EQ(Eval("downs"), "0");
}

}  // namespace
