// The pointer and drag relays forward what the event system delivers to the callbacks of the
// object under the pointer, and only while they are touchable.
#include <gmock/gmock.h>

#include <any>
#include <string>
#include <vector>

#include "engine/ui/controls/button.h"
#include "ui/widgets/button_click_listener.h"
#include "ui/widgets/event_trigger_util.h"
#include "ui/widgets/ui_drag_event.h"
#include "ui/widgets/ui_drag_touch.h"
#include "ui/widgets/ui_pointer_touch.h"
#include "widgets_test.h"

namespace {

using engine::PointerEventData;
using qv::UIDragEvent;
using qv::QuorvanUI::UIDragTouch;
using qv::QuorvanUI::UIPointerTouch;
using testing::ElementsAre;
using testing::IsEmpty;

class DragRelaysTest : public widgetstest::WidgetsTest {
 protected:
  // The two targets are 80 wide and 100 apart, so they never overlap and a drag that starts on one
  // and moves 30 pixels has a single possible receiver. All six callbacks write to the same trace,
  // which lets a test see both the order of the events and a call that reached the wrong relay.
  DragRelaysTest() {
    dragEvent_ = Target("Left", {50, 100}, {80, 80})->AddComponent<UIDragEvent>();
    dragTouch_ = Target("Right", {150, 100}, {80, 80})->AddComponent<UIDragTouch>();
    dragEvent_->SetBeginDragEvent(Note("left begin"));
    dragEvent_->SetDragEvent(Note("left drag"));
    dragEvent_->SetEndDragEvent(Note("left end"));
    dragTouch_->SetBeginDragEvent(Note("right begin"));
    dragTouch_->SetDragEvent(Note("right drag"));
    dragTouch_->SetEndDragEvent(Note("right end"));
  }
  // The label is captured by value because the callback outlives this call. The position is cut to
  // a whole number so that entries compare as plain text, such as "left drag 60".
  qv::PointerEventCallback Note(std::string what) {
    return [this, what](const PointerEventData& data) {
      trace_.push_back(what + " " + std::to_string(static_cast<int>(data.position.x)));
    };
  }
  // A drag of 30 pixels to the right starting at x.
  void DragFrom(float x) { Gesture({{x, 100}, {x + 15, 100}, {x + 30, 100}, {x + 30, 100}}); }

  UIDragEvent* dragEvent_ = nullptr;
  UIDragTouch* dragTouch_ = nullptr;
  std::vector<std::string> trace_;
};

TEST_F(DragRelaysTest, ADragReachesTheRelayUnderThePointerOnly) {
  // The press at 30 leaves no entry, since a drag needs movement to begin. The move to 45 gives
  // both the begin and the first drag, the move to 60 gives the second drag, and the repeated last
  // point is the release that ends it at 60.
  DragFrom(30);
  EXPECT_THAT(trace_, ElementsAre("left begin 45", "left drag 45", "left drag 60", "left end 60"));
  trace_.clear();
  DragFrom(130);
  EXPECT_THAT(trace_, ElementsAre("right begin 145", "right drag 145", "right drag 160", "right end 160"));
}

TEST_F(DragRelaysTest, AnUntouchableRelayCallsNothingUntilItIsTouchableAgain) {
  dragEvent_->isTouchAble = false;
  dragTouch_->isTouchAble = false;
  DragFrom(30);
  DragFrom(130);
  EXPECT_THAT(trace_, IsEmpty());
  // The callbacks set in the constructor survive the untouchable phase, so switching the flag back
  // is enough. The four entries are one begin, two drags and one end.
  dragEvent_->isTouchAble = true;
  DragFrom(30);
  EXPECT_EQ(trace_.size(), 4u);
}

TEST_F(DragRelaysTest, ANullCallbackOfEitherFormLeavesAWrapperThatDoesNothing) {
  // The explicit types choose between the two forms the setter accepts. Each call also replaces a
  // callback that the constructor installed, so an old one still in place would show up in the
  // trace.
  dragEvent_->SetBeginDragEvent(qv::Action(nullptr));
  dragEvent_->SetDragEvent(qv::PointerEventCallback(nullptr));
  int plain = 0;
  dragEvent_->SetEndDragEvent(qv::Action([&plain] { ++plain; }));
  DragFrom(30);
  EXPECT_THAT(trace_, IsEmpty());
  EXPECT_EQ(plain, 1);
}

TEST_F(DragRelaysTest, APointerRelayDeliversAPendingReleaseOnceThroughNotifyUp) {
  auto* touch = Target("Touch", {100, 30}, {40, 40})->AddComponent<UIPointerTouch>();
  std::vector<std::string> calls;
  touch->onDown = [&](const PointerEventData&) { calls.push_back("down"); };
  touch->onUp = [&](const PointerEventData&) { calls.push_back("up"); };
  touch->onClick = [&](const PointerEventData&) { calls.push_back("click"); };
  engine::Input& input = engine::Input::instance();
  input.PointerMove({100, 30});
  Frames();
  input.PointerDown({100, 30});
  Frames();
  // Touch is switched off between press and release. The release is therefore not delivered, and
  // the relay stays down with its up call still pending.
  touch->isTouchAble = false;
  input.PointerUp({100, 30});
  Frames();
  EXPECT_THAT(calls, ElementsAre("down"));
  EXPECT_TRUE(touch->isDown());
  PointerEventData data(nullptr);
  // The relay is still untouchable here, yet the first NotifyUp delivers the pending release. That
  // clears the down state, so the second call has nothing left to report.
  touch->NotifyUp(data);
  touch->NotifyUp(data);
  EXPECT_THAT(calls, ElementsAre("down", "up"));
  touch->isTouchAble = true;
  // A full press and release after the interrupted one adds down, up and click, in that order. The
  // interrupted press never produced a click.
  Gesture({{100, 30}, {100, 30}});
  EXPECT_THAT(calls, ElementsAre("down", "up", "down", "up", "click"));
}

TEST_F(DragRelaysTest, TriggerListenersAreAddedToOneEntryPerTypeAndRemovedAgain) {
  using engine::EventTriggerType;
  using qv::EventTriggerUtil;
  engine::GameObject* go = Target("Trigger", {100, 30}, {40, 40});
  // Looking an entry up must not create it. EnsureEntry does, along with the EventTrigger itself,
  // and on later calls returns the same entry, so the trigger holds one entry for this type.
  EXPECT_EQ(EventTriggerUtil::GetEntry(go, EventTriggerType::PointerDown), nullptr);
  engine::EventTrigger::Entry* entry = EventTriggerUtil::EnsureEntry(go, EventTriggerType::PointerDown);
  EXPECT_EQ(EventTriggerUtil::EnsureEntry(go, EventTriggerType::PointerDown), entry);
  EXPECT_EQ(go->GetComponent<engine::EventTrigger>()->triggers().size(), 1u);
  int downs = 0;
  const EventTriggerUtil::Listener listener = [&downs](const engine::BaseEventData&) { ++downs; };
  EventTriggerUtil::Add(go, EventTriggerType::PointerDown, listener);
  Gesture({{100, 30}, {100, 30}});
  // Remove gets the same listener object that was given to Add. The first gesture is counted and
  // the second is not, which leaves the count at 1.
  EventTriggerUtil::Remove(go, EventTriggerType::PointerDown, listener);
  Gesture({{100, 30}, {100, 30}});
  EXPECT_EQ(downs, 1);

  engine::GameObject* bare = Target("Bare", {100, 170}, {40, 40});
  // Removing from an object that has no trigger only logs a message. It must not add the component
  // as a side effect.
  EventTriggerUtil::Remove(bare, EventTriggerType::PointerUp, listener);
  EXPECT_EQ(bare->GetComponent<engine::EventTrigger>(), nullptr);
  EXPECT_EQ(log_.Count("No trigger entry found at gameObject "), 1);
}

TEST_F(DragRelaysTest, AClickListenerPassesItsObjectAndDataWithEachClick) {
  using qv::Assets::UComponent::Component::UI::Button::ButtonClickListener;
  engine::GameObject* go = Target("Clickable", {100, 30}, {40, 40});
  go->AddComponent<engine::Button>();
  auto* listener = go->AddComponent<ButtonClickListener>();
  // The payload is stored as a std::string, not as a literal, because std::any_cast needs the
  // exact type and would throw on a const char*.
  listener->data = std::string("payload");
  std::vector<std::string> calls;
  listener->onClick = [&](engine::GameObject* who, const std::any& data) {
    calls.push_back(who->name() + " " + std::any_cast<std::string>(data));
  };
  Gesture({{100, 30}, {100, 30}});
  EXPECT_THAT(calls, ElementsAre("Clickable payload"));

  // A button added after the listener started is never heard.
  engine::GameObject* late = Target("Late", {100, 170}, {40, 40});
  auto* lateListener = late->AddComponent<ButtonClickListener>();
  lateListener->onClick = [&](engine::GameObject*, const std::any&) { calls.push_back("late"); };
  // These frames let the listener start while there is no button yet. Without them the button
  // would already be present at its start and the click would be heard.
  Frames();
  late->AddComponent<engine::Button>();
  Gesture({{100, 170}, {100, 170}});
  EXPECT_EQ(calls.size(), 1u);
}

}  // namespace
