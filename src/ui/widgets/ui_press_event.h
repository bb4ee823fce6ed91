// The press gestures of a UI graphic: press down and up, click, long press (down and up), a
// repeating long-press trigger and a swipe along one axis. Each gesture raises its typed UI
// event first, then the code callback the scripts set. The long press is timed by the timer
// tasks "UILongPress" and "UILongPressTrigger" on the object's timer (real time). Main thread
// only.
#pragma once

#include "engine/core/component.h"
#include "engine/ui/eventsystem/event_interfaces.h"
#include "resources/pools/ui_events.h"
#include "services/queue/callback.h"

namespace qv {

class UIPressEvent : public engine::Behaviour, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
 public:
  // (index of the trigger, whether it is the release's last one)
  using LongPressTriggerCallBack = Callback<void(int, bool)>;
  // (whether the swipe went right, or up on the vertical axis)
  using PressMoveCallBack = Callback<void(bool)>;

  static constexpr const char* kLongPressTask = "UILongPress";
  static constexpr const char* kLongPressTriggerTask = "UILongPressTrigger";

  // Each replaces the stored callback; an empty one clears it.
  void SetPressDownCallBack(Action callback) { _pressDownCallBack = std::move(callback); }
  void SetPressUpCallBack(Action callback) { _pressUpCallBack = std::move(callback); }
  void SetLongPressDownCallBack(Action callback) { _longPressDownCallBack = std::move(callback); }
  void SetLongPressUpCallBack(Action callback) { _longPressUpCallBack = std::move(callback); }
  void SetClickCallBack(Action callback) { _clickCallBack = std::move(callback); }
  void SetLongPressTriggerCallBack(LongPressTriggerCallBack callback) {
    _longPressTriggerCallBack = std::move(callback);
  }
  void SetPressMoveCallBack(PressMoveCallBack callback) { _pressMoveCallBack = std::move(callback); }

  // Hold time of a long press in seconds; 0 or less switches long presses off.
  float longPressTime() const { return _longPressTime; }
  void set_longPressTime(float seconds) { _longPressTime = seconds; }
  // Interval of the repeating trigger; 0 or less switches it off.
  float longPressTriggerTime() const { return _longPressTriggerTime; }
  void set_longPressTriggerTime(float seconds) { _longPressTriggerTime = seconds; }
  // Largest travel along the axis (screen pixels) that still counts as a click.
  float minPressMoveDistance() const { return _minPressMoveDistance; }
  void set_minPressMoveDistance(float pixels) { _minPressMoveDistance = pixels; }
  // Axis of clicks and swipes: horizontal when true.
  bool isMoveHorizontal() const { return _isMoveHorizontal; }
  void set_isMoveHorizontal(bool horizontal) { _isMoveHorizontal = horizontal; }

  UIEvents& uiEvents() { return _uiEvents; }

  // The press: OnPressDown, the long-press timers.
  void OnPointerDown(engine::PointerEventData& eventData) override;
  // The release: the trigger's last report, the long-press end, a click or a swipe, OnPressUp.
  void OnPointerUp(engine::PointerEventData& eventData) override;
  // Raises only the typed event of that type.
  void FireUIEvent(UIEventType type) { _uiEvents.InvokeEvent(type); }
  // Adds a listener to the typed events, making the entry of that type when missing.
  void AddUIEventListener(UIEventType type, std::function<void()> listener);

  // No long press or trigger fires while disabled.
  void OnDisable() override { StopTimers(); }
  void OnDestroy() override;

  UIEvents _uiEvents;
  float _longPressTime = 0;
  float _longPressTriggerTime = 0;
  float _minPressMoveDistance = 1;
  bool _isMoveHorizontal = true;

 private:
  // Raises the typed event, then calls the callback; false when that destroyed the component.
  bool Announce(UIEventType type, const Action& callback);
  void LongPressDownStep();
  // False when the trigger's listeners destroyed the component.
  bool TriggerStep(bool released);
  bool LongPressUpStep();
  bool HeldLongEnough() const;
  void StopTimers();

  Action _pressDownCallBack;
  Action _pressUpCallBack;
  Action _longPressDownCallBack;
  Action _longPressUpCallBack;
  LongPressTriggerCallBack _longPressTriggerCallBack;
  Action _clickCallBack;
  PressMoveCallBack _pressMoveCallBack;
  float _lastPressDownTime = 0;
  int _longPressTriggerIndex = 0;
};

}  // namespace qv
