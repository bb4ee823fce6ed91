/*
 * Turns a pointer press and release into gestures. OnPointerDown announces the press, notes the
 * time and starts the timers; OnPointerUp reports the last trigger and the long-press end, stops
 * the timers and picks click or swipe by the distance travelled. Listeners and callbacks may
 * destroy the component along the way, so both handlers return as soon as a step reports that this
 * happened.
 */
#include "ui/widgets/ui_press_event.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/gameobject.h"
#include "engine/ui/eventsystem/event_data.h"
#include "ui/widgets/go_utils.h"

namespace qv {

namespace {

float Now() { return static_cast<float>(engine::Engine::Current().realtimeSinceStartup()); }

}  // namespace

void UIPressEvent::AddUIEventListener(UIEventType type, std::function<void()> listener) {
  _uiEvents.AddEventListener(type, std::move(listener), true);
}

bool UIPressEvent::Announce(UIEventType type, const Action& callback) {
  // Listeners may destroy the object (and this component) or replace the callback.
  engine::Ref<UIPressEvent> self(this);
  // A listener that swaps the callback affects the next announcement; this one still calls the old
  // one.
  const Action keep = callback;
  _uiEvents.InvokeEvent(type);
  if (!self) return false;
  if (keep) keep();
  return static_cast<bool>(self);
}

void UIPressEvent::OnPointerDown(engine::PointerEventData& /*eventData*/) {
  if (!Announce(UIEventType::OnPressDown, _pressDownCallBack)) return;
  // Set before the timers start, because HeldLongEnough measures from it.
  _lastPressDownTime = Now();
  // The tasks hold a Ref instead of `this`, so one that runs after the component is gone does
  // nothing.
  engine::Ref<UIPressEvent> self(this);
  if (_longPressTime > 0) {
    GOUtils::TimerRunTask(
        gameObject(), kLongPressTask, _longPressTime, 0, 0,
        [self] {
          if (UIPressEvent* me = self.get()) me->LongPressDownStep();
        },
        nullptr, nullptr);
  }
  if (_longPressTriggerTime > 0) {
    _longPressTriggerIndex = 0;
    const Action trigger = [self] {
      if (UIPressEvent* me = self.get()) me->TriggerStep(false);
    };
    GOUtils::TimerRunTask(gameObject(), kLongPressTriggerTask, _longPressTime, _longPressTriggerTime, 0, trigger,
                          trigger, nullptr);
  }
}

void UIPressEvent::OnPointerUp(engine::PointerEventData& eventData) {
  // With the trigger on, a release after repeats 0 and 1 reports (2, true), and a tap before any
  // repeat reports (0, true).
  if (!TriggerStep(true) || !LongPressUpStep()) return;
  StopTimers();
  const float press = _isMoveHorizontal ? eventData.pressPosition.x : eventData.pressPosition.y;
  const float current = _isMoveHorizontal ? eventData.position.x : eventData.position.y;
  // Travel on the other axis is ignored. With a distance of 1, a press at 100 released at 101 is a
  // click, and at 130 a swipe right or up. A long press still goes on to one of the two.
  if (std::fabs(press - current) <= _minPressMoveDistance) {
    if (!Announce(UIEventType::OnClick, _clickCallBack)) return;
  } else {
    const bool towardRightOrUp = current > press;
    const PressMoveCallBack keep = _pressMoveCallBack;
    engine::Ref<UIPressEvent> self(this);
    _uiEvents.InvokeEvent(towardRightOrUp ? UIEventType::OnPressMoveRightOrUp : UIEventType::OnPressMoveLeftOrDown);
    if (!self) return;
    if (keep) keep(towardRightOrUp);
    if (!self) return;
  }
  Announce(UIEventType::OnPressUp, _pressUpCallBack);
}

bool UIPressEvent::HeldLongEnough() const { return _longPressTime > 0 && Now() - _lastPressDownTime >= _longPressTime; }

void UIPressEvent::LongPressDownStep() {
  // The hold time is measured again here, so a task that runs early announces nothing.
  if (HeldLongEnough()) Announce(UIEventType::OnLongPressDown, _longPressDownCallBack);
}

bool UIPressEvent::TriggerStep(bool released) {
  // A trigger that is switched off counts as survived, so the release goes on.
  if (_longPressTriggerTime <= 0) return true;
  engine::Ref<UIPressEvent> self(this);
  const LongPressTriggerCallBack keep = _longPressTriggerCallBack;
  const int index = _longPressTriggerIndex;
  _uiEvents.InvokeEvent(UIEventType::OnLongPressTrigger);
  if (!self) return false;
  if (keep) keep(index, released);
  if (!self) return false;
  ++_longPressTriggerIndex;
  return true;
}

bool UIPressEvent::LongPressUpStep() {
  return !HeldLongEnough() || Announce(UIEventType::OnLongPressUp, _longPressUpCallBack);
}

void UIPressEvent::StopTimers() {
  GOUtils::TimerStopTask(gameObject(), kLongPressTask);
  GOUtils::TimerStopTask(gameObject(), kLongPressTriggerTask);
}

void UIPressEvent::OnDestroy() {
  _uiEvents.Clear();
  _pressDownCallBack = nullptr;
  _pressUpCallBack = nullptr;
  _longPressDownCallBack = nullptr;
  _longPressUpCallBack = nullptr;
  _longPressTriggerCallBack = nullptr;
  _clickCallBack = nullptr;
  _pressMoveCallBack = nullptr;
}

}  // namespace qv
