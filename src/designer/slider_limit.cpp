/*
 * Compares the slider's value with two limits whenever the value, a limit or the mode changes, and
 * turns crossings into events. Check gives the side, _overflow remembers whether the last state
 * was outside, and Raise passes the event on. Awake subscribes, Start reports the opening state,
 * and OnDestroy unsubscribes and drops the events.
 */
#include "designer/slider_limit.h"

#include "engine/core/gameobject.h"

namespace qv::UDesign {

const char* NameOf(SliderLimit::EventType type) {
  switch (type) {
    case SliderLimit::EventType::ExceedMax:
      return "ExceedMax";
    case SliderLimit::EventType::ExceedMin:
      return "ExceedMin";
    case SliderLimit::EventType::Normal:
      return "Normal";
  }
  return "";
}

engine::Slider* SliderLimit::slider() const { return gameObject()->GetComponent<engine::Slider>(); }

float SliderLimit::limitedValue() const {
  const engine::Slider* s = slider();
  const float v = s != nullptr ? s->value() : 0;
  if (v > _limitMax) return _limitMax;
  if (v < _limitMin) return _limitMin;
  return v;
}

void SliderLimit::set_moveType(MovementType t) {
  _moveType = t;
  Revalidate();
}

void SliderLimit::set_limitMin(float v) {
  _limitMin = v;
  Revalidate();
}

void SliderLimit::set_limitMax(float v) {
  _limitMax = v;
  Revalidate();
}

int SliderLimit::Check() const {
  const engine::Slider* s = slider();
  if (s == nullptr) return 0;
  if (s->value() > _limitMax) return 1;
  if (s->value() < _limitMin) return -1;
  return 0;
}

void SliderLimit::Awake() {
  if (engine::Slider* s = slider()) s->onValueChanged().AddListener([this](float) { Revalidate(); }, this);
}

void SliderLimit::Start() {
  const int check = Check();
  // Set before raising, so that a listener that moves the slider meets the current state.
  _overflow = check != 0;
  Raise(check > 0 ? EventType::ExceedMax : check < 0 ? EventType::ExceedMin : EventType::Normal);
}

void SliderLimit::OnDestroy() {
  if (engine::Slider* s = slider()) s->onValueChanged().RemoveListener(this);
  if (_events) _events->Clear();
  _events.reset();
}

void SliderLimit::Revalidate() {
  if (_clamping || !_events) return;
  const int check = Check();
  if (check != 0) {
    if (_moveType == MovementType::Clamp) {
      // The write can reach Revalidate again through the listener added in Awake; the flag makes
      // that inner call return at once.
      _clamping = true;
      slider()->set_value(limitedValue());
      _clamping = false;
    }
    // With limits 0 and 1, a move to 1.4 raises ExceedMax, 1.2 then stops here, and 0.8 raises
    // Normal.
    if (_overflow) return;
    _overflow = true;
    Raise(check > 0 ? EventType::ExceedMax : EventType::ExceedMin);
  } else if (_overflow) {
    _overflow = false;
    Raise(EventType::Normal);
  }
}

void SliderLimit::Raise(EventType type) {
  if (_events) _events->InvokeEvent(type);
}

}  // namespace qv::UDesign
