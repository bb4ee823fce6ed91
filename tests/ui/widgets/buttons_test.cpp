// The button decorators on template objects: the press scale tween, greying while disabled, the
// press glow and the fixed disabled tint (the glow turns the tint transition off, so the tint has
// a button of its own); and decorators without their sibling components.
#include <gmock/gmock.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/assets/screen_capture.h"
#include "engine/core/reflection.h"
#include "engine/core/template.h"
#include "engine/ui/controls/button.h"
#include "engine/ui/renderer/frame_renderer.h"
#include "support/golden.h"
#include "ui/effects/ui_effect_group.h"
#include "ui/widgets/register_types.h"
#include "ui/widgets/tween_scale_button.h"
#include "ui/widgets/ui_button_grey.h"
#include "ui/widgets/ui_common_button.h"
#include "ui/widgets/ui_high_light_button.h"
#include "ui/widgets/ui_press_event.h"
#include "ui/widgets/ui_spine_high_light.h"
#include "ui/widgets/ui_tint_button_modifier.h"
#include "widgets_test.h"

namespace {

using qv::UIEffectGroup;
using qv::QuorvanUI::UICommonButton;

// Builds buttons from JSON templates, drives them with pointer input and checks their scale, grey
// and glow flags, tint colours and raised events. FromTemplate instantiates the components under
// the shared canvas and runs frames before handing the object over; DecoratedButton uses it to
// stack the decorators on one button. Press and Release act on the global input at the fixed point
// (100, 100), so a button must lie there to react. Each runs enough frames for the scale tween to
// finish, so the tests read settled values.
class ButtonsTest : public widgetstest::WidgetsTest {
 protected:
  ButtonsTest() { qv::RegisterWidgetTypes(); }

  engine::GameObject* FromTemplate(const nlohmann::json& components) {
    // The depth scale of 2 is a marker: the tween should change only x and y, so the tests expect
    // z to be 2 throughout.
    const engine::Template button("Button", {{"name", "Button"}, {"scale", {1, 1, 2}}, {"components", components}});
    engine::GameObject* go = engine().Instantiate(button, canvas_->transform());
    Frames();
    return go;
  }
  engine::GameObject* DecoratedButton() {
    return FromTemplate(nlohmann::json::parse(R"([
      {"type": "RectTransform", "fields": {"sizeDelta": [80, 40]}},
      {"type": "Image"},
      {"type": "Button"},
      {"type": "UIPointerTouch"},
      {"type": "UICommonButton"},
      {"type": "TweenScaleButton", "fields": {"scaleDown": [0.5, 0.5], "duration": 0.1}},
      {"type": "UIButtonGrey"},
      {"type": "UIHighLightButton"}])"));
  }
  void Press() {
    // The pointer moves first and a frame passes, so it is already over the button when the press
    // arrives.
    engine::Input::instance().PointerMove({100, 100});
    Frames();
    engine::Input::instance().PointerDown({100, 100});
    Frames(12);  // 0.2 s: the tween is done
  }
  void Release() {
    engine::Input::instance().PointerUp({100, 100});
    Frames(12);
  }
};

TEST_F(ButtonsTest, APressScalesDownAndGlowsAndTheReleaseUndoesBoth) {
  engine::GameObject* go = DecoratedButton();
  auto* group = go->GetComponent<UIEffectGroup>();
  // The template lists no UIEffectGroup, so finding one shows that the decorators bring it
  // themselves.
  ASSERT_NE(group, nullptr);
  std::vector<qv::UIPressEvent*> sources;
  go->GetComponents(sources);
  // Both the scale and the glow react to a press, yet the object must carry a single press source.
  EXPECT_EQ(sources.size(), 1u);
  EXPECT_EQ(go->GetComponent<engine::Button>()->transition(), engine::Selectable::Transition::None);
  Press();
  EXPECT_VEC3_NEAR(go->transform()->localScale, 0.5f, 0.5f, 2);
  EXPECT_TRUE(group->enableGlow());
  Release();
  EXPECT_VEC3_NEAR(go->transform()->localScale, 1, 1, 2);
  EXPECT_FALSE(group->enableGlow());
  EXPECT_FALSE(group->enableGrey());
}

TEST_F(ButtonsTest, ADisabledButtonIsGreyAndNeitherScalesNorGlows) {
  engine::GameObject* go = DecoratedButton();
  auto* common = go->GetComponent<UICommonButton>();
  int changes = 0;
  // Combine keeps the handlers already attached. Assigning the lambda alone would drop them.
  common->eventOnEnableChange =
      UICommonButton::EnableChange::Combine(common->eventOnEnableChange, [&changes](bool) { ++changes; });
  common->set_buttonEnabled(false);
  common->set_buttonEnabled(false);
  // The event is raised on each call, even when the value stays the same, so disabling twice
  // counts two changes.
  EXPECT_EQ(changes, 2);
  auto* group = go->GetComponent<UIEffectGroup>();
  EXPECT_TRUE(group->enableGrey());
  EXPECT_FALSE(go->GetComponent<qv::QuorvanUI::UIPointerTouch>()->isTouchAble);
  // The press lands on the disabled button, which must keep its full scale and stay without glow.
  Press();
  EXPECT_VEC3_NEAR(go->transform()->localScale, 1, 1, 2);
  EXPECT_FALSE(group->enableGlow());
  Release();
  common->set_buttonEnabled(true);
  EXPECT_FALSE(group->enableGrey());
}

TEST_F(ButtonsTest, TheTintModifierReplacesOnlyTheDisabledColour) {
  engine::GameObject* go = FromTemplate(nlohmann::json::parse(R"([
      {"type": "RectTransform"}, {"type": "Image"}, {"type": "Button"},
      {"type": "UITintButtonModifier", "fields": {"disableColor": [1, 0, 0, 1]}}])"));
  const engine::ColorBlock colors = go->GetComponent<engine::Button>()->colors();
  EXPECT_EQ(colors.disabledColor, (engine::Color{1, 0, 0, 1}));
  // The pressed colour is compared with that of a default block to show that the modifier changed
  // nothing but the disabled colour.
  EXPECT_EQ(colors.pressedColor, engine::ColorBlock{}.pressedColor);

  // The same modifier on a button whose transition is set to 2 must leave the whole colour block
  // at its defaults, the disabled colour included.
  engine::GameObject* swap = FromTemplate(nlohmann::json::parse(R"([
      {"type": "RectTransform"}, {"type": "Image"}, {"type": "Button", "fields": {"transition": 2}},
      {"type": "UITintButtonModifier", "fields": {"disableColor": [1, 0, 0, 1]}}])"));
  EXPECT_EQ(swap->GetComponent<engine::Button>()->colors(), engine::ColorBlock{});
}

TEST_F(ButtonsTest, DisablingMidTweenLeavesTheReleasedScale) {
  engine::GameObject* go = DecoratedButton();
  engine::Input::instance().PointerMove({100, 100});
  Frames();
  engine::Input::instance().PointerDown({100, 100});
  // Two frames are about 0.03 s of a 0.1 s tween, so the button is caught partly scaled.
  Frames(2);
  // No frame runs between this call and the check, so the scale has to be restored during the
  // deactivation itself, not by a later tween step.
  go->SetActive(false);
  EXPECT_VEC3_NEAR(go->transform()->localScale, 1, 1, 2);
}

TEST_F(ButtonsTest, DecoratorsWithoutTheirSiblingComponentsDoNothing) {
  engine::GameObject* go = FromTemplate(nlohmann::json::parse(R"([
      {"type": "RectTransform", "fields": {"sizeDelta": [80, 40]}},
      {"type": "Image"},
      {"type": "UICommonButton"},
      {"type": "UIButtonGrey"},
      {"type": "UIHighLightButton"},
      {"type": "UISpineHighLight"},
      {"type": "UITintButtonModifier"}])"));
  auto* common = go->GetComponent<UICommonButton>();
  common->set_buttonEnabled(false);
  // The flag is kept even though there is no Button to pass it on to.
  EXPECT_FALSE(common->buttonEnabled());
  // These calls have no Button or touch component to act on. The test passes if they return
  // without failing.
  common->SetClickEvent([] {});
  common->AddClickEvent([] {});
  common->NotifyUp(engine::PointerEventData(nullptr));
  Press();
  Release();
  go->GetComponent<qv::QuorvanUI::UIHighLightButton>()->Reset();
  go->GetComponent<qv::QuorvanUI::UISpineHighLight>()->Reset();
  // The effect group exists even here, but the press must not have turned its glow on.
  EXPECT_FALSE(go->GetComponent<UIEffectGroup>()->enableGlow());
  // Destroying the object and running frames also covers the teardown of decorators that never
  // found their siblings.
  engine::DestroyImmediate(go);
  Frames();
}

// The pressed button (left) is drawn at the scale its tween reached, beside a released one.
TEST_F(ButtonsTest, APressedButtonIsDrawnScaledDown) {
  // The renderer is installed before the frames that draw the buttons, so that there are pixels to
  // read back.
  engine::InstallSoftwareRenderer();
  engine::GameObject* pressed = DecoratedButton();
  engine::GameObject* released = DecoratedButton();
  // Both buttons start in the same place, so they are moved apart before the press. The pressed
  // one stays under the pointer at (100, 100), and the other sits 60 lower, which leaves a gap of
  // 20 between two buttons 40 high.
  pressed->GetComponent<engine::RectTransform>()->set_anchoredPosition({0, 0});
  released->GetComponent<engine::RectTransform>()->set_anchoredPosition({0, -60});
  pressed->GetComponent<engine::Image>()->set_color({0.2f, 0.5f, 0.9f, 1});
  released->GetComponent<engine::Image>()->set_color({0.9f, 0.5f, 0.2f, 1});
  Press();
  qvtest::ExpectGolden("pressed_button", *engine::ReadScreenPixels(), QV_GOLDEN_DIR, QV_GOLDEN_OUT);
  // The pointer is let go after the picture is taken, so the shared input does not keep a held
  // press.
  Release();
}

// Records what designer calls ask it to.
class CallLog : public engine::Behaviour {
 public:
  void Note(const std::string& what) { calls.push_back(what); }
  std::vector<std::string> calls;
};

TEST_F(ButtonsTest, AStateButtonRaisesEveryEntryOfTheStateItShows) {
  // The type and its method are registered under the names the template uses, and this has to
  // happen before the template is instantiated.
  engine::TypeRegistry::Register<CallLog>("CallLog").Method("Note", &CallLog::Note);
  // State 2 has two entries with a state 3 entry between them, so the test shows that all matching
  // entries are raised, in list order, and not just the first. The "self" references point to the
  // object through its own id.
  const engine::Template state("State", nlohmann::json::parse(R"({"name": "State", "components": [
      {"type": "RectTransform", "fields": {"sizeDelta": [60, 30], "anchoredPosition": [0, 70]}},
      {"type": "Image"},
      {"type": "QButton", "fields": {"_selectionEvents": [
        {"_state": 2, "_event": [{"target": {"ref": "self"}, "component": "CallLog", "method": "Note", "argument": "pressed 1"}]},
        {"_state": 3, "_event": [{"target": {"ref": "self"}, "component": "CallLog", "method": "Note", "argument": "highlighted"}]},
        {"_state": 2, "_event": [{"target": {"ref": "self"}, "component": "CallLog", "method": "Note", "argument": "pressed 2"}]}],
        "onClick": [{"target": {"ref": "self"}, "component": "CallLog", "method": "Note", "argument": "click"}]}},
      {"type": "CallLog"}], "id": "self"})"));
  engine::GameObject* go = engine().Instantiate(state, canvas_->transform());
  Frames();
  auto* log = go->GetComponent<CallLog>();
  ASSERT_NE(log, nullptr);
  // The button is centred 70 above the middle, so (100, 170) hits it. The second gesture repeats
  // the first without leaving the button.
  Gesture({{100, 170}, {100, 170}});
  Gesture({{100, 170}, {100, 170}});
  // Highlighted when the pointer comes over it; after a release the button is selected, a state
  // without entries.
  EXPECT_THAT(log->calls, testing::ElementsAre("highlighted", "pressed 1", "pressed 2", "click", "pressed 1",
                                               "pressed 2", "click"));
}

TEST_F(ButtonsTest, TheCreatedButtonCarriesWhatTheCommonButtonNeeds) {
  UICommonButton* button = qv::QuorvanUI::UICreater::CreateButton();
  int clicks = 0;
  button->SetClickEvent([&clicks] { ++clicks; });
  // The click event is raised directly, without pointer input, which shows that SetClickEvent
  // reached the event of a real button.
  button->onClick()->Invoke();
  EXPECT_EQ(clicks, 1);
  EXPECT_NE(button->pointerTouch(), nullptr);
}

}  // namespace
