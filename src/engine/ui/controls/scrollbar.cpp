/*
 * Turns pointer input into a value between 0 and 1 and draws that value by moving the handle's
 * anchors inside its parent. Drags, paging and callers' assignments all end in Set, which stores
 * the raw value, redraws, then announces. Dragging and paging share pointer_down_not_dragging_: a
 * press raises it to run the paging coroutine, and a drag, release or disable lowers it to end the
 * loop.
 */
#include "engine/ui/controls/scrollbar.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/ui/canvas/rect_transform_utility.h"
#include "engine/ui/controls/axis.h"
#include "engine/ui/eventsystem/event_data.h"
#include "engine/ui/rect/rect_transform.h"

namespace engine {

namespace {

float Clamp01(float v) { return v < 0 ? 0 : v > 1 ? 1 : v; }

}  // namespace

void Scrollbar::set_handleRect(RectTransform* r) {
  if (r == handle_rect_.get()) return;
  handle_rect_ = r;
  UpdateVisuals();
}

void Scrollbar::set_direction(Direction d) {
  if (d == direction_) return;
  direction_ = d;
  UpdateVisuals();
}

// With 5 steps there are 4 intervals, so a stored 0.3 becomes round(1.2) / 4 = 0.25. The early
// return also keeps a single step from dividing by zero.
float Scrollbar::value() const {
  if (number_of_steps_ <= 1) return value_;
  const float steps = static_cast<float>(number_of_steps_ - 1);
  return std::round(value_ * steps) / steps;
}

void Scrollbar::set_size(float s) {
  if (!std::isfinite(s)) return;
  s = Clamp01(s);
  if (s == size_) return;
  size_ = s;
  UpdateVisuals();
}

void Scrollbar::set_numberOfSteps(int steps) {
  steps = steps < 0 ? 0 : steps;
  if (steps == number_of_steps_) return;
  number_of_steps_ = steps;
  Set(value_, true);
  // A new step count changes how value() rounds, so the handle can move although value_ stays the
  // same.
  UpdateVisuals();
}

void Scrollbar::Set(float input, bool sendCallback) {
  if (!std::isfinite(input)) {
    Debug::LogError("Scrollbar \"" + gameObject()->name() + "\": a value that is no finite number was refused");
    return;
  }
  const float before = value();
  value_ = Clamp01(input);
  // Rounded values are compared, but value_ already holds the raw input, so small paging steps add
  // up until they reach the next step.
  if (value() == before) return;
  UpdateVisuals();
  const float v = value();
  if (sendCallback)
    announcements_.Announce("Scrollbar \"" + gameObject()->name() + "\"", [this, v] { on_value_changed_.Invoke(v); });
}

void Scrollbar::SetDirection(Direction d, bool includeRectLayouts) {
  // Read before set_direction, which changes what axis() and reverseValue() return.
  const int oldAxis = axis();
  const bool oldReverse = reverseValue();
  set_direction(d);
  if (includeRectLayouts)
    FlipLayoutForDirection(dynamic_cast<RectTransform*>(transform()), oldAxis, oldReverse, axis(), reverseValue());
}

// Null without a handle or when its parent is no RectTransform; a non-null result therefore
// guarantees a handle.
RectTransform* Scrollbar::containerRect() const {
  RectTransform* handle = handle_rect_.get();
  return handle != nullptr ? dynamic_cast<RectTransform*>(handle->parent()) : nullptr;
}

void Scrollbar::UpdateVisuals() {
  RectTransform* handle = handle_rect_.get();
  if (handle == nullptr || containerRect() == nullptr) return;
  Vector2 anchorMin{0, 0}, anchorMax{1, 1};
  // The handle travels only the part it doesn't cover. Value 0.25 at size 0.2 gives 0.2, so the
  // anchors span 0.2 to 0.4, or 0.6 to 0.8 when reversed.
  const float movement = Clamp01(value()) * (1 - size_);
  if (reverseValue()) {
    AxisOf(anchorMin, axis()) = 1 - movement - size_;
    AxisOf(anchorMax, axis()) = 1 - movement;
  } else {
    AxisOf(anchorMin, axis()) = movement;
    AxisOf(anchorMax, axis()) = movement + size_;
  }
  handle->set_anchorMin(anchorMin);
  handle->set_anchorMax(anchorMax);
}

bool Scrollbar::MayDrag(const PointerEventData& eventData) const {
  return IsActive() && IsInteractable() && IsLeft(eventData);
}

void Scrollbar::UpdateDrag(const PointerEventData& eventData) {
  RectTransform* container = containerRect();
  RectTransform* handle = handle_rect_.get();
  if (container == nullptr || !IsLeft(eventData)) return;
  Vector2 local;
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(container, eventData.position,
                                                                eventData.pressEventCamera(), local))
    return;
  // Where the handle's lower corner goes: the pointer less the grab offset, from the
  // container's corner, less half the handle's own extent beyond its anchors.
  const Vector2 centre = local - offset_ - container->rect().position();
  // Size less sizeDelta is the span between the anchors. In a container 100 long, with size 0.2
  // and no sizeDelta, a centre at 50 gives corner 40, and 40 / 80 is value 0.5.
  const Vector2 corner = centre - (handle->rect().size() - handle->sizeDelta()) * 0.5f;
  const float remaining = AxisOf(container->rect().size(), axis()) * (1 - size_);
  // A handle filling the container has no travel, and dividing by it must be avoided.
  if (!(remaining > 0)) return;
  const float along = AxisOf(corner, axis()) / remaining;
  set_value(Clamp01(reverseValue() ? 1 - along : along));
}

void Scrollbar::OnBeginDrag(PointerEventData& eventData) {
  // Cleared before any check, so paging ends even if the drag is refused.
  pointer_down_not_dragging_ = false;
  if (!MayDrag(eventData) || containerRect() == nullptr) return;
  // Stays zero when the press missed the handle, whose centre then goes to the pointer.
  offset_ = {};
  RectTransform* handle = handle_rect_.get();
  Vector2 local;
  if (RectTransformUtility::RectangleContainsScreenPoint(handle, eventData.pressPosition,
                                                         eventData.enterEventCamera()) &&
      RectTransformUtility::ScreenPointToLocalPointInRectangle(handle, eventData.pressPosition,
                                                               eventData.pressEventCamera(), local))
    offset_ = local - handle->rect().center();
}

void Scrollbar::OnDrag(PointerEventData& eventData) {
  if (MayDrag(eventData)) UpdateDrag(eventData);
}

void Scrollbar::OnInitializePotentialDrag(PointerEventData& eventData) { eventData.useDragThreshold = false; }

void Scrollbar::OnPointerDown(PointerEventData& eventData) {
  if (!MayDrag(eventData)) return;
  Selectable::OnPointerDown(eventData);
  pointer_down_not_dragging_ = true;
  // Two loops would share the flag and page twice per frame.
  if (repeat_.valid()) StopCoroutine(repeat_);
  repeat_ = StartCoroutine(ClickRepeat(eventData.position, eventData.enterEventCamera()));
}

void Scrollbar::OnPointerUp(PointerEventData& eventData) {
  Selectable::OnPointerUp(eventData);
  pointer_down_not_dragging_ = false;
}

// Pages towards the position captured at the press; later pointer movement doesn't alter the
// target.
Routine Scrollbar::ClickRepeat(Vector2 screenPosition, Camera* camera) {
  while (pointer_down_not_dragging_) {
    RectTransform* handle = handle_rect_.get();
    if (handle == nullptr || RectTransformUtility::RectangleContainsScreenPoint(handle, screenPosition, camera)) break;
    Vector2 local;
    if (RectTransformUtility::ScreenPointToLocalPointInRectangle(handle, screenPosition, camera, local)) {
      // One handle size a frame towards the pointer.
      const bool before = AxisOf(local, axis()) < AxisOf(handle->rect().center(), axis());
      const float change = before ? -size_ : size_;
      // A reversed bar's value grows towards the low end, so the sign flips.
      set_value(value_ + (reverseValue() ? -change : change));
    }
    const NextFrame next;
    co_await next;
  }
}

void Scrollbar::OnEnable() {
  Selectable::OnEnable();
  Set(value_, false);
  // Set skips redrawing when the value is unchanged, so the anchors are applied here.
  UpdateVisuals();
}

void Scrollbar::OnDisable() {
  pointer_down_not_dragging_ = false;
  Selectable::OnDisable();
}

void Scrollbar::OnRectTransformDimensionsChange() {
  if (IsActive()) UpdateVisuals();
}

}  // namespace engine
