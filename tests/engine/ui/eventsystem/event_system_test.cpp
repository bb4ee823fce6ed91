/*
 * Sends mouse, touch and key input through the event system and checks which objects receive which
 * events, in what order. Build() sets up the scene the tests share: a background, and a drag
 * target holding the button. Input is queued on engine::Input and dispatched when frames run;
 * recorders on the objects note what arrives, and Trace() returns it as a line of words. Other
 * tests skip the input and call the raycast or the dispatch helpers directly. Tests that loop over
 * cases build the scene anew for each one, so pointers taken from an earlier scene must not be
 * reused.
 */
#include "engine/ui/eventsystem/event_system.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/canvas/canvas_group.h"
#include "engine/ui/eventsystem/event_trigger.h"
#include "engine/ui/eventsystem/execute_events.h"
#include "engine/ui/eventsystem/graphic_raycaster.h"
#include "engine/ui/eventsystem/standalone_input_module.h"
#include "engine/ui/images/image.h"
#include "engine/ui/input/input.h"
#include "eventsystem_test.h"

namespace {

using engine::EventTriggerType;
using engine::GameObject;
using engine::Input;
using engine::Vector2;

using EventSystemTest = uitest::EventSystemTest;

// What a pointer gesture delivers, per case: the events the button saw and the drag target's.
TEST_F(EventSystemTest, ClicksAreReleasesOnThePressedObjectWithNoDragBegun) {
  struct Case {
    const char* name;
    // Changes the built scene before the gesture; null leaves it as it is.
    std::function<void(uitest::EventSystemTest&)> setUp;
    std::vector<Vector2> path;  // press at the first point, release at the last
    const char* button;         // events on the button
    const char* dragger;        // events on the drag target above it
  };
  // A small move, as to (52, 51), still ends in a click. Once a drag has begun the button gets its
  // "up" but no "click". On a release elsewhere the pressed object still gets "up", before the
  // "exit".
  const Case cases[] = {
      {"down and up on one object", nullptr, {{50, 50}, {52, 51}}, "enter down up click", ""},
      {"moved past the threshold",
       nullptr,
       {{50, 50}, {56, 50}, {70, 50}, {70, 50}},
       "enter down up",
       "begin drag end"},
      {"released elsewhere", nullptr, {{50, 50}, {55, 50}, {150, 50}}, "enter down up exit", ""},
      {"a group that lets rays through",
       [](uitest::EventSystemTest& t) {
         t.button->gameObject()->AddComponent<engine::CanvasGroup>()->set_blocksRaycasts(false);
       },
       {{50, 50}, {50, 50}},
       "",
       ""},
      {"a raycast filter above that refuses",
       [](uitest::EventSystemTest& t) { t.scroller->AddComponent<uitest::RefuseRays>(); },
       {{50, 50}, {50, 50}},
       "",
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new scene per case keeps the components added by one setUp out of the next case.
    Build();
    if (c.setUp) c.setUp(*this);
    Gesture(c.path);
    EXPECT_EQ(Trace(button->gameObject()), c.button);
    EXPECT_EQ(Trace(scroller), c.dragger);
    // The hit passed through to the background where the button let it.
    if (std::string(c.button).empty()) {
      EXPECT_EQ(Trace(background->gameObject()), "enter down up click");
    }
  }
}

TEST_F(EventSystemTest, EventsBubbleToTheNearestObjectWithAHandler) {
  Build();
  // The label has no handler of its own: its press, click and drag go to the button above it.
  engine::Image* label = Make<engine::Image>("Label", button->transform(), {20, 20});
  // Topmost first: a child is drawn over its parent, so the label precedes the button.
  ExpectHits({50, 50}, {"Label", "Button", "Background"});
  engine::PointerEventData data(engine::EventSystem::current());
  EXPECT_EQ(engine::ExecuteEvents::GetEventHandler<engine::IPointerClickHandler>(label->gameObject()),
            button->gameObject());
  EXPECT_EQ(
      engine::ExecuteEvents::ExecuteHierarchy(label->gameObject(), data, engine::ExecuteEvents::pointerClickHandler),
      button->gameObject());
  // The button handles clicks but not drags, so the same walk up from the label goes past it to
  // the drag target. Each kind of event finds its own receiver.
  EXPECT_EQ(engine::ExecuteEvents::GetEventHandler<engine::IDragHandler>(label->gameObject()), scroller);
  // Execute addresses exactly the object given and does not climb, so nothing is delivered.
  EXPECT_FALSE(engine::ExecuteEvents::Execute(label->gameObject(), data, engine::ExecuteEvents::pointerClickHandler));
  // One "click" in all: it came from ExecuteHierarchy, since GetEventHandler only looks a receiver
  // up.
  EXPECT_EQ(Trace(button->gameObject()), "click");
  // A disabled handler does not count.
  button->gameObject()->GetComponent<uitest::Recorder>()->set_enabled(false);
  // The search goes on above the button and finds no other click handler, hence null.
  EXPECT_EQ(engine::ExecuteEvents::GetEventHandler<engine::IPointerClickHandler>(label->gameObject()), nullptr);
}

TEST_F(EventSystemTest, TheTopmostCanvasAndTheLastDrawnGraphicComeFirst) {
  Build();
  // A second overlay canvas sorted above the first, covering the button's left half.
  engine::Canvas* top = MakeRootCanvas("Top", 5);
  engine::RectTransform* cover = MakeRect("Cover", top->transform(), {40, 100});
  cover->set_anchoredPosition({-80, 0});
  cover->gameObject()->AddComponent<engine::Image>();
  ExpectHits({35, 50}, {"Cover", "Button", "Background"});
  // The canvas order outranks everything inside a canvas: below the first canvas, the cover comes
  // after even the background.
  top->set_sortingOrder(-1);
  ExpectHits({35, 50}, {"Button", "Background", "Cover"});
  // Siblings: the later one is drawn on top.
  scroller->transform()->SetAsFirstSibling();
  ExpectHits({35, 50}, {"Background", "Button", "Cover"});
  // Off the screen or at a position that is no number, nothing is hit.
  ExpectHits({-400, 9000}, {});
}

// Runs each victim against each of three events. The dispatch code must cope with the receiver,
// the event system or the canvas vanishing while it is still in the middle of a press, release or
// click.
TEST_F(EventSystemTest, HandlersMayDestroyTheirObjectOrTheEventSystemDuringDispatch) {
  struct Case {
    const char* name;
    // A function rather than a pointer, because the objects exist only after the Build() of each
    // pass.
    std::function<GameObject*(uitest::EventSystemTest&)> victim;
    bool immediate;
  };
  const Case cases[] = {
      {"its own object at once", [](uitest::EventSystemTest& t) { return t.button->gameObject(); }, true},
      {"its own object at the end of the frame", [](uitest::EventSystemTest& t) { return t.button->gameObject(); },
       false},
      {"the event system at once", [](uitest::EventSystemTest& t) { return t.system->gameObject(); }, true},
      {"the whole canvas at once", [](uitest::EventSystemTest& t) { return t.canvas->gameObject(); }, true},
  };
  for (const Case& c : cases) {
    for (EventTriggerType when :
         {EventTriggerType::PointerDown, EventTriggerType::PointerUp, EventTriggerType::PointerClick}) {
      SCOPED_TRACE(std::string(c.name) + " in event " + std::to_string(static_cast<int>(when)));
      Build();
      GameObject* victim = c.victim(*this);
      const bool immediate = c.immediate;
      // The victim can own the trigger that holds this very listener, so destroying it may end the
      // listener's own life. Nothing captured is touched after the destroy call, and the captures
      // are plain copies.
      Trigger(button->gameObject())->AddEntry(when).callback.AddListener([victim, immediate](engine::BaseEventData*) {
        if (immediate) {
          engine::DestroyImmediate(victim);
        } else {
          engine::Destroy(victim);
        }
      });
      // Frames after the event matter as much as the event itself: they make the system go on with
      // whatever it remembers of the pressed and hovered objects.
      Gesture({{50, 50}, {50, 50}, {50, 50}});
      Frames(2);
      // There is no value to compare; getting here without a crash is the result.
      SUCCEED();
    }
  }
}

TEST_F(EventSystemTest, SelectionFollowsPressesAndKeysGoToTheSelectedObject) {
  Build();
  engine::EventSystem* es = engine::EventSystem::current();
  ASSERT_EQ(es, system);
  // Selecting inside a selection is refused.
  Trigger(button->gameObject())
      ->AddEntry(EventTriggerType::Select)
      .callback.AddListener(
          [this](engine::BaseEventData*) { system->SetSelectedGameObject(background->gameObject()); });
  // Raises Select on the button, whose listener then tries to select the background. The inner
  // call is refused and logged, so the button stays selected.
  es->SetSelectedGameObject(button->gameObject());
  EXPECT_EQ(es->currentSelectedGameObject(), button->gameObject());
  EXPECT_TRUE(log_.Contains("while already selecting an object"));
  Frames();
  // Both keys go down before one frame runs. The move takes precedence and the submit is dropped;
  // Escape gets a frame of its own so that the cancel is seen.
  Input::instance().KeyDown(engine::KeyCode::Return);
  Input::instance().KeyDown(engine::KeyCode::RightArrow);
  Frames();
  Input::instance().KeyDown(engine::KeyCode::Escape);
  Frames();
  EXPECT_THAT(Trace(button->gameObject()), ::testing::HasSubstr("select"));
  EXPECT_THAT(Trace(button->gameObject()), ::testing::HasSubstr("move"));
  EXPECT_THAT(Trace(button->gameObject()), ::testing::HasSubstr("cancel"));
  EXPECT_THAT(Trace(button->gameObject()), ::testing::Not(::testing::HasSubstr("submit")));  // a move that frame
  // A press on something that cannot be selected drops the selection.
  Gesture({{150, 150}, {150, 150}});
  EXPECT_EQ(es->currentSelectedGameObject(), nullptr);
  EXPECT_THAT(Trace(button->gameObject()), ::testing::HasSubstr("deselect"));
  // The pointer still rests on the background, so being over an object does not depend on having a
  // selection.
  EXPECT_TRUE(es->IsPointerOverGameObject());
  Input::instance().PointerMove({-10, -10});
  Frames();
  EXPECT_FALSE(es->IsPointerOverGameObject());
}

TEST_F(EventSystemTest, TouchesArePointersOfTheirOwnAndClickCountsGrow) {
  Build();
  // Filled by the click listener, which may cast its argument because a PointerClick entry
  // receives pointer event data.
  std::vector<int> counts;
  Trigger(button->gameObject())
      ->AddEntry(EventTriggerType::PointerClick)
      .callback.AddListener(
          [&](engine::BaseEventData* d) { counts.push_back(static_cast<engine::PointerEventData*>(d)->clickCount); });
  // Three taps in quick succession on one spot count up as 1, 2, 3.
  for (int i = 0; i < 3; ++i) {
    Input::instance().TouchDown(2, {50, 50});
    Frames();
    EXPECT_TRUE(system->IsPointerOverGameObject(2));
    Input::instance().TouchUp(2, {50, 50});
    Frames();
  }
  // The pause is long enough to break the series, so the next tap counts as 1 again.
  Frames(30);
  Input::instance().TouchDown(2, {50, 50});
  Frames();
  Input::instance().TouchUp(2, {50, 50});
  Frames();
  EXPECT_THAT(counts, ::testing::ElementsAre(1, 2, 3, 1));
  // Every tap ends with "exit" because a touch pointer is gone once lifted, while a mouse stays
  // over the object; the next tap therefore begins with a new "enter".
  EXPECT_EQ(Trace(button->gameObject()),
            "enter down up click exit enter down up click exit enter down up click exit "
            "enter down up click exit");
  EXPECT_FALSE(system->IsPointerOverGameObject(2));
}

}  // namespace
