/*
 * Drives selectables, buttons and toggles with simulated pointer and key input, then checks the
 * state they settle in, what they show for it and which callbacks they raise. Input handed to
 * engine::Input is followed by Frames(), which runs the frames that act on it, before a result is
 * read. Two small recording classes keep state transitions and animation triggers in order of
 * arrival, so that tests can compare sequences as well as end states. Listeners capture locals of
 * the running test by reference, so controls must not announce anything after that test's body
 * ends.
 */
#include "engine/ui/controls/selectable.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls_test.h"
#include "engine/assets/asset_store.h"
#include "engine/assets/texture2d.h"
#include "engine/ui/canvas/canvas_group.h"
#include "engine/ui/controls/button.h"
#include "engine/ui/controls/toggle.h"
#include "engine/ui/controls/toggle_group.h"
#include "engine/ui/images/image.h"

namespace {

using engine::Button;
using engine::Color;
using engine::Selectable;
using engine::Toggle;
using engine::ToggleGroup;
using State = engine::Selectable::SelectionState;

// Notes the triggers the animation transition sets.
class TriggerLog : public engine::Behaviour, public engine::IAnimationTriggerReceiver {
 public:
  std::vector<std::string> set;
  int resets = 0;
  void SetTrigger(const std::string& name) override { set.push_back(name); }
  // Counts the calls only; the names being reset are dropped.
  void ResetTrigger(const std::string&) override { ++resets; }
};

// The state a selectable shows, seen through its subclass's transition step.
class Watched : public Selectable {
 public:
  std::vector<State> shown;

 protected:
  // Notes the state, then hands on to the base class. Without that call the override would replace
  // the real transition step instead of observing it.
  void DoStateTransition(SelectionState state, bool instant) override {
    shown.push_back(state);
    Selectable::DoStateTransition(state, instant);
  }
};

class SelectableTest : public uitest::ControlsTest {
 protected:
  // A control with an image of 60 x 40 around the screen point (50, 50).
  template <class T>
  T* MakeControl(const std::string& name) {
    // With its centre at (50, 50) the control covers x 20 to 80 and y 30 to 70, so (90, 50) and
    // (150, 150) in the tests below lie outside it.
    engine::Image* image = Make<engine::Image>(name, canvas_->transform(), {60, 40});
    image->rectTransform()->set_anchoredPosition({-50, -50});
    return image->gameObject()->AddComponent<T>();
  }
  Color Tint(const Selectable* s) { return s->targetGraphic()->canvasRenderer()->GetColor(); }
};

TEST_F(SelectableTest, ASelectableShowsTheStateOfTheInteraction) {
  Watched* w = MakeControl<Watched>("Watched");
  w->set_colors([] {
    engine::ColorBlock c;
    c.fadeDuration = 0;  // tints show at once
    // A multiplier other than 1 makes the tint check at the end prove that it is applied: 2 * 200
    // / 255 is about 1.57, which also shows that the product is not cut off at 1.
    c.colorMultiplier = 2;
    return c;
  }());
  EXPECT_EQ(w->targetGraphic(), w->gameObject()->GetComponent<engine::Image>());
  struct Step {
    const char* name;
    std::function<void()> act;
    State expected;
  };
  engine::Input& input = engine::Input::instance();
  // The steps build on each other and must stay in this order: each starts from the pointer,
  // selection and flags the one before left behind. The press at (150, 150) is never released, so
  // the later steps run with the pointer still down.
  const Step steps[] = {
      {"pointer over it",
       [&] {
         input.PointerMove({50, 50});
       },
       State::Highlighted},
      {"pressed",
       [&] {
         input.PointerDown({50, 50});
       },
       State::Pressed},
      {"released: selected",
       [&] {
         input.PointerUp({50, 50});
       },
       State::Selected},
      {"left",
       [&] {
         input.PointerMove({150, 150});
       },
       State::Selected},
      {"deselected by a press elsewhere",
       [&] {
         input.PointerDown({150, 150});
       },
       State::Normal},
      {"not interactable", [&] { w->set_interactable(false); }, State::Disabled},
      {"back", [&] { w->set_interactable(true); }, State::Normal},
      {"a group above forbids interaction",
       [&] { canvas_->gameObject()->AddComponent<engine::CanvasGroup>()->set_interactable(false); }, State::Disabled},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    s.act();
    Frames();
    EXPECT_EQ(w->currentSelectionState(), s.expected);
    // Stops here when no transition was recorded, because back() on an empty vector is undefined.
    ASSERT_FALSE(w->shown.empty());
    EXPECT_EQ(w->shown.back(), s.expected);
  }
  // Tint of the disabled state, times the multiplier.
  const Color tint = Tint(w);
  EXPECT_NEAR(tint.r, 2 * 200 / 255.f, 1e-4);
  EXPECT_NEAR(tint.a, 2 * 128 / 255.f, 1e-4);
  // The group blocks the control without touching the control's own flag, so the effective answer
  // and the stored one differ.
  EXPECT_FALSE(w->IsInteractable());
  EXPECT_TRUE(w->interactable());
}

TEST_F(SelectableTest, SpriteSwapAndAnimationTransitionsFollowTheState) {
  Button* b = MakeControl<Button>("Swap");
  auto* texture = engine::NewAsset<engine::Texture2D>("t", 4, 4);
  engine::Sprite* pressed = engine::Sprite::Create(texture, {0, 0, 4, 4}, {0.5f, 0.5f});
  engine::SpriteState sprites;
  sprites.pressedSprite = pressed;
  b->set_spriteState(sprites);
  b->set_transition(Selectable::Transition::SpriteSwap);
  engine::Input::instance().PointerDown({50, 50});
  Frames();
  EXPECT_EQ(b->image()->overrideSprite(), pressed);
  engine::Input::instance().PointerUp({50, 50});
  Frames();
  EXPECT_EQ(b->image()->overrideSprite(), nullptr);

  // Added before the switch to Animation, so that the receiver is there for the first trigger.
  auto* triggers = b->gameObject()->AddComponent<TriggerLog>();
  b->set_transition(Selectable::Transition::Animation);
  b->set_interactable(false);
  // The release left the button selected, so changing the transition shows "Selected" at once,
  // without a frame in between; turning interaction off then adds "Disabled".
  EXPECT_THAT(triggers->set, ::testing::ElementsAre("Selected", "Disabled"));
  EXPECT_EQ(triggers->resets, 10);
  // The count is static, so this also needs the controls of earlier tests in the same process to
  // be gone from it.
  EXPECT_EQ(Selectable::allSelectableCount(), 1);
}

TEST_F(SelectableTest, AButtonClicksOnReleaseAndOnSubmit) {
  Button* b = MakeControl<Button>("Button");
  int clicks = 0;
  b->onClick().AddListener([&] { ++clicks; });
  Gesture({{50, 50}, {50, 50}});
  EXPECT_EQ(clicks, 1);
  // The press still selects the button although no click follows, which is what lets the Return
  // key below reach it.
  Gesture({{50, 50}, {90, 50}});  // released off the button
  EXPECT_EQ(clicks, 1);
  engine::Input::instance().KeyDown(engine::KeyCode::Return);  // it is still selected
  Frames();
  EXPECT_EQ(clicks, 2);
  b->set_interactable(false);
  Gesture({{50, 50}, {50, 50}});
  EXPECT_EQ(clicks, 2);
}

TEST_F(SelectableTest, TogglesFlipAndAGroupKeepsOneOn) {
  auto* group = Make<ToggleGroup>("Group", canvas_->transform());
  std::vector<Toggle*> toggles;
  std::string trace;
  for (int i = 0; i < 3; ++i) {
    Toggle* t = MakeControl<Toggle>("T" + std::to_string(i));
    // Centres at x 50, 120 and 190 with a width of 60 leave gaps of 10, so a click at x 120 can
    // only hit the second toggle.
    static_cast<engine::RectTransform*>(t->transform())->set_anchoredPosition({-50.f + 70.f * i, -50});
    t->SetIsOnWithoutNotify(false);
    t->set_group(group);
    t->onValueChanged().AddListener([&trace, i](bool on) { trace += std::to_string(i) + (on ? "+" : "-") + " "; });
    toggles.push_back(t);
  }
  // All three are off and the group does not allow that yet, so it switches the first one on and
  // that toggle announces it.
  group->EnsureValidState();
  EXPECT_EQ(trace, "0+ ");
  EXPECT_EQ(group->GetFirstActiveToggle(), toggles[0]);
  Gesture({{120, 50}, {120, 50}});  // a click on the second
  // The toggle that gives way announces before the one that was clicked.
  EXPECT_EQ(trace, "0+ 0- 1+ ");
  toggles[1]->set_isOn(false);  // the last one on stays on
  EXPECT_TRUE(toggles[1]->isOn());
  group->set_allowSwitchOff(true);
  toggles[1]->set_isOn(false);
  EXPECT_FALSE(group->AnyTogglesOn());
  // The silent setter still tells the group: the trace gains nothing, yet the toggle is listed as
  // active below. The trace also shows that the refused switch-off above announced nothing, as
  // "1-" appears once.
  toggles[2]->SetIsOnWithoutNotify(true);
  EXPECT_EQ(trace, "0+ 0- 1+ 1- ");
  EXPECT_THAT(group->ActiveToggles(), ::testing::ElementsAre(toggles[2]));
}

// Handlers that set the value again and again end after a bounded number of announcements.
TEST_F(SelectableTest, AToggleWhoseHandlerKeepsFlippingItEnds) {
  Toggle* t = MakeControl<Toggle>("Flipper");
  int calls = 0;
  t->onValueChanged().AddListener([&](bool on) {
    ++calls;
    t->set_isOn(!on);
  });
  // The toggle starts on, so this is a real change and sets off the chain: each call flips the
  // value again from inside the previous announcement until the depth limit ends it.
  t->set_isOn(false);
  EXPECT_EQ(calls, engine::NestedAnnouncements::kMaxDepth);
  EXPECT_TRUE(log_.Contains("Toggle \"Flipper\": the value changed again inside 8 nested value-changed handlers"));
}

}  // namespace
