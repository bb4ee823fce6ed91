/*
 * Tests the event table used by UI components and the helpers built around it: a wrapper that
 * raises events and sets single properties, a show and hide toggle, and a handler that acts on the
 * current UI scene. Listeners write to the fixture's heard list or a local one, and the tests
 * compare that list after invoking events or switching objects. Several listeners also record
 * whether the object was on at that moment, which pins down if an event comes before or after the
 * switch. The last test needs a live UI scene and so uses the UI fixture.
 */
#include "ui/framework/ui_common_wrapper.h"

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/core/reflection.h"
#include "engine/ui/canvas/canvas_group.h"
#include "engine/ui/graphics/graphic.h"
#include "engine/ui/rect/rect_transform.h"
#include "support/engine_test.h"
#include "ui/framework/common_show_hide.h"
#include "ui/framework/ui_event.h"
#include "ui/framework/ui_event_handler.h"
#include "ui_fixture.h"

namespace {

using qv::UIEventType;

class UIEventsTest : public qvtest::EngineTest {
 protected:
  std::vector<std::string> heard;
  // The text is copied into the listener, but the list is reached through the fixture, so a
  // listener must not be invoked after the test ends.
  std::function<void()> Note(std::string what) {
    return [this, what] { heard.push_back(what); };
  }
};

TEST_F(UIEventsTest, OnlyTheFirstEntryOfATypeCountsAndListenersNeedAnEntryUnlessForced) {
  qv::UIEvents events;
  engine::RefResolver refs;
  // Two entries of one type, as a template may carry them.
  qv::UIEvents::ReadEntries(nlohmann::json::parse(R"([{"_eventType": 2}, {"_eventType": 2}])"), refs, "test",
                            [&] { return &events; });
  // EnsureEntry finds the first parsed entry and adds none, and AddEventListener below joins the
  // same one. The second entry can be reached by position, but invoking the type does not raise
  // it.
  events.EnsureEntry(UIEventType::OnClick).AddListener(Note("first click"));
  events.entryAt(1).AddListener(Note("second click"));
  events.AddEventListener(UIEventType::OnClick, Note("first click, added"));
  events.AddEventListener(UIEventType::OnBusy, Note("busy"));  // no entry: dropped
  // The last argument forces an entry to be made. That brings the count to 3: the two parsed
  // entries and this one.
  events.AddEventListener(UIEventType::OnFree, Note("free"), true);
  EXPECT_EQ(events.eventCount(), 3);
  events.InvokeEvent(UIEventType::OnClick);
  events.InvokeEvent(UIEventType::OnBusy);
  events.InvokeEvent(UIEventType::OnFree);
  // Invoking a type that has no entry does nothing.
  events.InvokeEvent(UIEventType::OnPressUp);
  EXPECT_EQ(heard, (std::vector<std::string>{"first click", "first click, added", "free"}));
  EXPECT_FALSE(events.Contains(UIEventType::OnBusy));
  events.Clear();
  EXPECT_EQ(events.GetEntry(UIEventType::OnClick), nullptr);
}

TEST_F(UIEventsTest, WrapperActivationRaisesItsEventsOnlyWhenVisibilityChanges) {
  engine::GameObject* parent = engine().CreateGameObject("Parent");
  engine::GameObject* child = engine().CreateGameObject("Child", parent->transform());
  auto* wrapper = child->AddComponent<qv::UICommonWrapper>();
  wrapper->uiEvents().EnsureEntry(UIEventType::OnActive).AddListener([&] {
    heard.push_back(std::string("active, object ") + (child->activeSelf() ? "on" : "off"));
  });
  wrapper->uiEvents().EnsureEntry(UIEventType::OnInActive).AddListener([&] {
    heard.push_back(std::string("inactive, object ") + (child->activeSelf() ? "on" : "off"));
  });
  // The first two flags set up the parent and child directly, set is what the wrapper is asked
  // for, and expected lists the events that request should raise.
  struct Step {
    bool parentActive, childActive, set;
    std::vector<std::string> expected;
  };
  const Step steps[] = {
      {true, true, true, {}},                        // already shown
      {true, true, false, {"inactive, object on"}},  // raised before the deactivation
      {true, false, true, {"active, object on"}},    // raised after the activation
      {false, true, false, {}},                      // hidden by its parent: nothing to hide
      {false, true, true, {"active, object on"}},    // not shown before
  };
  for (const Step& s : steps) {
    parent->SetActive(s.parentActive);
    child->SetActive(s.childActive);
    // Drops what earlier rounds or the setup left behind, so just the wrapper's own call is
    // judged.
    heard.clear();
    wrapper->SetActive(s.set);
    EXPECT_EQ(heard, s.expected);
    // The child's own flag follows the request even in rows that raise no event, such as hiding a
    // child whose parent is already off.
    EXPECT_EQ(child->activeSelf(), s.set);
  }
}

TEST_F(UIEventsTest, WrapperSetsSingleCoordinatesAndColours) {
  engine::GameObject* go = engine().CreateGameObject("Wrapped");
  auto* wrapper = go->AddComponent<qv::UICommonWrapper>();
  go->transform()->localPosition = {1, 2, 3};
  wrapper->SetLocalPositionY(7);
  // The object has no parent, so world and local coordinates agree and the new z can be read from
  // localPosition, where it replaces the 3.
  wrapper->SetPositionZ(9);
  wrapper->SetLocalScaleX(2);
  wrapper->SetLocalEulerAnglesZ(90);
  EXPECT_EQ(go->transform()->localPosition, (engine::Vector3{1, 7, 9}));
  EXPECT_EQ(go->transform()->localScale, (engine::Vector3{2, 1, 1}));
  EXPECT_NEAR(go->transform()->localEulerAngles().z, 90, 1e-3);

  auto* graphic = go->AddComponent<engine::Graphic>();
  graphic->set_color({0.5f, 0.25f, 1, 1});
  // The alpha changes from 1 to 0.5 while red, green and blue keep their values.
  wrapper->SetAlpha(0.5f);
  EXPECT_EQ(graphic->color(), (engine::Color{0.5f, 0.25f, 1, 0.5f}));
  wrapper->SetColor("");  // opaque black
  EXPECT_EQ(graphic->color(), (engine::Color{0, 0, 0, 1}));
}

TEST_F(UIEventsTest, CustomEventsFireOnceUntilReset) {
  auto* events = engine().CreateGameObject("Events")->AddComponent<qv::UIEvent>();
  std::vector<std::string> asked;
  bool answer = true;
  // Had this call been recorded as fired, the first "intro" after the hook is set would not be
  // asked for.
  events->FireCustomEvent("intro");  // no hook: nothing recorded
  events->SetCustomEvent([&](const std::string& name) {
    asked.push_back(name);
    return answer;
  });
  events->FireCustomEvent("intro");
  events->FireCustomEvent("intro");
  events->ResetCustomEvent("intro");
  events->FireCustomEvent("intro");
  // The hook reads answer by reference. From here it returns false, so "tip" is not recorded as
  // fired and is asked for both times.
  answer = false;
  events->FireCustomEvent("tip");
  events->FireCustomEvent("tip");
  events->ResetCustomEvent();
  // The full reset clears "intro" as well, which gives the fifth request.
  events->FireCustomEvent("intro");
  EXPECT_EQ(asked, (std::vector<std::string>{"intro", "intro", "tip", "tip", "intro"}));
}

TEST_F(UIEventsTest, ShowHideTogglesItsObjectAndThenTellsItsListeners) {
  engine::GameObject* go = engine().CreateGameObject("Toggled");
  auto* toggle = go->AddComponent<qv::CommonShowHide>();
  toggle->onShow().AddListener([&] { heard.push_back(go->activeSelf() ? "shown, on" : "shown, off"); });
  toggle->onHide().AddListener([&] { heard.push_back(go->activeSelf() ? "hidden, on" : "hidden, off"); });
  // The object starts active, so the first call hides it and the second shows it. Each listener
  // already sees the new state.
  toggle->AutoChangeState();
  toggle->AutoChangeState();
  EXPECT_EQ(heard, (std::vector<std::string>{"hidden, off", "shown, on"}));
}

class UIEventHandlerTest : public uitest::UIFixture {};

TEST_F(UIEventHandlerTest, TouchesOfTheCurrentSceneTheEscapeSwitchAndThePlacement) {
  engine::GameObject* go = engine().CreateGameObject("Handled");
  auto* rect = go->AddComponent<engine::RectTransform>();
  auto* handler = go->AddComponent<qv::UIEventHandler>();
  // The handler's object is not a child of the UI scene; the call still reaches the CanvasGroup on
  // the current scene's object, where it turns raycast blocking off.
  handler->SetTouchable(false);
  auto* group = sceneObject_->GetComponent<engine::CanvasGroup>();
  ASSERT_NE(group, nullptr);
  EXPECT_FALSE(group->blocksRaycasts());
  handler->SetTouchable(true);
  EXPECT_TRUE(group->blocksRaycasts());
  handler->SetEscapeEnable(false);
  EXPECT_FALSE(qv::UIPage::EnableEscape());
  // The wrapper and the handler change the same static switch on UIPage, so one can undo what the
  // other set.
  go->AddComponent<qv::UICommonWrapper>()->SetEscapeEnable(true);
  EXPECT_TRUE(qv::UIPage::EnableEscape());
  // Starting from 3 and 4 shows that each setter replaces its own coordinate of the anchored
  // position.
  rect->set_anchoredPosition({3, 4});
  handler->SetPositionX(10);
  handler->SetPositionY(20);
  // The scale applies to x and y; z stays at 1.
  handler->SetScale(2);
  EXPECT_EQ(rect->anchoredPosition(), (engine::Vector2{10, 20}));
  EXPECT_EQ(rect->localScale, (engine::Vector3{2, 2, 1}));
}

}  // namespace
