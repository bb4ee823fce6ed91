/*
 * Checks a press component that turns pointer input into clicks, swipes, long presses and repeated
 * triggers. Each outcome is raised twice, first as a typed event and then as a callback, and the
 * fixture writes both into one trace with the prefixes E: and C:, so a single comparison covers
 * content and order. A table runs through the gestures; the later tests destroy or disable the
 * object in the middle of a press and check that nothing more is raised than allowed.
 */
#include "ui/widgets/ui_press_event.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "services/timer/u_timer.h"
#include "widgets_test.h"

namespace {

using engine::Vector2;
using qv::UIEventType;
using qv::UIPressEvent;
using testing::ElementsAreArray;

class PressEventTest : public widgetstest::WidgetsTest {
 protected:
  PressEventTest() {
    go_ = Target("Press", {100, 100}, {100, 100});
    press_ = go_->AddComponent<UIPressEvent>();
    const std::pair<UIEventType, const char*> events[] = {
        {UIEventType::OnClick, "E:Click"},
        {UIEventType::OnPressDown, "E:Down"},
        {UIEventType::OnPressUp, "E:Up"},
        {UIEventType::OnLongPressDown, "E:LongDown"},
        {UIEventType::OnLongPressUp, "E:LongUp"},
        {UIEventType::OnLongPressTrigger, "E:Trigger"},
        {UIEventType::OnPressMoveLeftOrDown, "E:LeftOrDown"},
        {UIEventType::OnPressMoveRightOrUp, "E:RightOrUp"},
    };
    for (const auto& [type, name] : events) press_->AddUIEventListener(type, Note(name));
    press_->SetPressDownCallBack(Note("C:Down"));
    press_->SetPressUpCallBack(Note("C:Up"));
    press_->SetLongPressDownCallBack(Note("C:LongDown"));
    press_->SetLongPressUpCallBack(Note("C:LongUp"));
    press_->SetClickCallBack(Note("C:Click"));
    // The index counts the triggers of one press from 0, and the flag marks the extra one raised
    // by the release.
    press_->SetLongPressTriggerCallBack([this](int index, bool released) {
      trace_.push_back("C:Trigger " + std::to_string(index) + (released ? " released" : ""));
    });
    press_->SetPressMoveCallBack(
        [this](bool towardRightOrUp) { trace_.push_back(towardRightOrUp ? "C:Move right/up" : "C:Move left/down"); });
  }
  // The text is taken by value and copied into the function, which outlives this call.
  std::function<void()> Note(std::string what) {
    return [this, what] { trace_.push_back(what); };
  }

  engine::GameObject* go_ = nullptr;
  UIPressEvent* press_ = nullptr;
  std::vector<std::string> trace_;
};

// One row of the gesture table: the component's settings, the pointer's way, the frames it is held
// and the full trace expected. A time of 0 turns the long press or the trigger off.
struct GestureCase {
  const char* name;
  float longPressTime;
  float triggerTime;
  float minMove;
  bool horizontal;
  Vector2 from, to;
  int holdFrames;  // at 60 frames a second
  std::vector<std::string> expected;
};

const std::vector<std::string> kDown = {"E:Down", "C:Down"};
// The head is taken by value, so the shared constants are not changed by appending to it.
std::vector<std::string> Then(std::vector<std::string> head, const std::vector<std::string>& tail) {
  head.insert(head.end(), tail.begin(), tail.end());
  return head;
}
// A press ends as a click or as a swipe, never both, and the release is reported after either.
const std::vector<std::string> kClickUp = {"E:Click", "C:Click", "E:Up", "C:Up"};
const std::vector<std::string> kRightUp = {"E:RightOrUp", "C:Move right/up", "E:Up", "C:Up"};
const std::vector<std::string> kLeftDown = {"E:LeftOrDown", "C:Move left/down", "E:Up", "C:Up"};

TEST_F(PressEventTest, EachGestureRaisesItsTypedEventThenItsCallbackInOrder) {
  // Only travel along the chosen axis counts, and it must exceed the threshold: with 1, one pixel
  // is a click and two are a swipe. The target spans 50 to 150, so a release at 190 lies outside
  // and is still a swipe. The 18 frames of the short hold are 0.3 s, well below its 1 s.
  const GestureCase cases[] = {
      {"tap", 0, 0, 1, true, {100, 100}, {100, 100}, 0, Then(kDown, kClickUp)},
      {"travel of exactly the threshold is a click", 0, 0, 1, true, {100, 100}, {101, 100}, 0, Then(kDown, kClickUp)},
      {"two pixels right is a swipe", 0, 0, 1, true, {100, 100}, {102, 100}, 0, Then(kDown, kRightUp)},
      {"swipe left", 0, 0, 1, true, {100, 100}, {60, 100}, 0, Then(kDown, kLeftDown)},
      {"vertical travel on the horizontal axis is a click",
       0,
       0,
       1,
       true,
       {100, 100},
       {100, 140},
       0,
       Then(kDown, kClickUp)},
      {"swipe up", 0, 0, 1, false, {100, 100}, {100, 140}, 0, Then(kDown, kRightUp)},
      {"swipe down", 0, 0, 1, false, {100, 100}, {100, 60}, 0, Then(kDown, kLeftDown)},
      {"threshold 0: no travel is a click", 0, 0, 0, true, {100, 100}, {100, 100}, 0, Then(kDown, kClickUp)},
      {"threshold 0: one pixel is a swipe", 0, 0, 0, true, {100, 100}, {99, 100}, 0, Then(kDown, kLeftDown)},
      {"hold then release outside", 0, 0, 1, true, {100, 100}, {190, 100}, 30, Then(kDown, kRightUp)},
      {"short hold: no long press", 1, 0, 1, true, {100, 100}, {100, 100}, 18, Then(kDown, kClickUp)},
      {"long press with a repeating trigger",
       0.5f,
       0.25f,
       1,
       true,
       {100, 100},
       {100, 100},
       54,  // 0.9 s: the long press and trigger 0 at 0.5 s, trigger 1 after 0.75 s
       Then(kDown, {"E:LongDown", "C:LongDown", "E:Trigger", "C:Trigger 0", "E:Trigger", "C:Trigger 1", "E:Trigger",
                    "C:Trigger 2 released", "E:LongUp", "C:LongUp", "E:Click", "C:Click", "E:Up", "C:Up"})},
      {"trigger without long press: the first one at once",
       0,
       0.5f,
       1,
       true,
       {100, 100},
       {100, 100},
       36,  // 0.6 s: triggers at once and after 0.5 s
       Then(kDown, {"E:Trigger", "C:Trigger 0", "E:Trigger", "C:Trigger 1", "E:Trigger", "C:Trigger 2 released",
                    "E:Click", "C:Click", "E:Up", "C:Up"})},
  };
  for (const GestureCase& c : cases) {
    SCOPED_TRACE(c.name);
    trace_.clear();
    // One component serves all rows, so each row sets every option; otherwise a value from the row
    // before would carry over.
    press_->set_longPressTime(c.longPressTime);
    press_->set_longPressTriggerTime(c.triggerTime);
    press_->set_minPressMoveDistance(c.minMove);
    press_->set_isMoveHorizontal(c.horizontal);
    PressAndRelease(c.from, c.to, c.holdFrames);
    // A timer that survived the release would add lines to the trace during this second.
    Frames(60);  // nothing left running
    EXPECT_THAT(trace_, ElementsAreArray(c.expected));
  }
}

TEST_F(PressEventTest, FireUIEventRaisesOnlyTheTypedEvent) {
  press_->FireUIEvent(UIEventType::OnClick);
  // The click callback is set as well, but its C:Click must not appear.
  EXPECT_THAT(trace_, ElementsAreArray({"E:Click"}));
}

TEST_F(PressEventTest, AnObjectDestroyedInItsOwnPressCallbackStopsThere) {
  // Both times fall within the 30 held frames (0.5 s), so a timer that outlived the object would
  // be noticed.
  press_->set_longPressTime(0.2f);
  press_->set_longPressTriggerTime(0.1f);
  // This replaces the fixture's callback, so it has to write the trace line itself.
  press_->SetPressDownCallBack([this] {
    trace_.push_back("C:Down");
    engine::DestroyImmediate(go_);
  });
  PressAndRelease({100, 100}, {100, 100}, 30);
  Frames(30);
  EXPECT_THAT(trace_, ElementsAreArray(kDown));
  EXPECT_EQ(engine().FindByName("Press"), nullptr);
}

TEST_F(PressEventTest, AnObjectDestroyedInItsClickCallbackRaisesNoPressUp) {
  press_->SetClickCallBack([this] {
    trace_.push_back("C:Click");
    engine::DestroyImmediate(go_);
  });
  PressAndRelease({100, 100}, {100, 100});
  // The click's event and callback have both run by then; only the press-up pair is cut off.
  EXPECT_THAT(trace_, ElementsAreArray({"E:Down", "C:Down", "E:Click", "C:Click"}));
}

TEST_F(PressEventTest, NoLongPressOrTriggerFiresAfterTheObjectWasDisabled) {
  press_->set_longPressTime(0.5f);
  press_->set_longPressTriggerTime(0.25f);
  engine::Input& input = engine::Input::instance();
  input.PointerMove({100, 100});
  Frames();
  input.PointerDown({100, 100});
  // About 0.17 s, so the long press due at 0.5 s is still pending when the object is disabled.
  Frames(10);
  go_->SetActive(false);
  Frames(60);
  // Enabling the object again must not resume the old press, although the pointer is still down.
  go_->SetActive(true);
  Frames(60);
  EXPECT_THAT(trace_, ElementsAreArray(kDown));
  input.PointerUp({100, 100});
  Frames(60);
  // Only the long press is ruled out here; the late release may add other lines.
  for (const std::string& line : trace_) EXPECT_NE(line, "E:LongDown");
  // The task must still exist under its name, as the result is dereferenced, and its begin time
  // must be 0.
  EXPECT_EQ(go_->GetComponent<qv::UTimer>()->GetTimerTask(UIPressEvent::kLongPressTask)->beginTime, 0);
}

}  // namespace
