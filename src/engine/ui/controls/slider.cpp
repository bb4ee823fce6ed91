/*
 * Converts a value in a range to anchors for the fill and the handle, and pointer positions back
 * to values. Each change of value goes through Set, which clamps, stores, redraws and then
 * announces; a press or drag reaches it through UpdateDrag and set_normalizedValue. Drawing and
 * pointer reading both depend on axis and reverseValue, so a change to one side needs the same
 * change to the other.
 */
#include "engine/ui/controls/slider.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/ui/canvas/rect_transform_utility.h"
#include "engine/ui/controls/axis.h"
#include "engine/ui/eventsystem/event_data.h"
#include "engine/ui/images/image.h"
#include "engine/ui/rect/rect_transform.h"

namespace engine {

namespace {

// Null for a missing rectangle, for one without a parent and for a parent that is not a
// RectTransform; callers then skip the work.
RectTransform* ParentRect(RectTransform* r) {
  return r != nullptr ? dynamic_cast<RectTransform*>(r->parent()) : nullptr;
}

// NaN fails both comparisons and passes through unchanged; Set refuses it later.
float Clamp01(float v) { return v < 0 ? 0 : v > 1 ? 1 : v; }

}  // namespace

void Slider::set_fillRect(RectTransform* r) {
  if (r == fill_rect_.get()) return;
  fill_rect_ = r;
  UpdateVisuals();
}

void Slider::set_handleRect(RectTransform* r) {
  if (r == handle_rect_.get()) return;
  handle_rect_ = r;
  UpdateVisuals();
}

void Slider::set_direction(Direction d) {
  if (d == direction_) return;
  direction_ = d;
  UpdateVisuals();
}

void Slider::set_minValue(float v) {
  if (v == min_value_ || !std::isfinite(v)) return;
  min_value_ = v;
  // Brings the value into the new range and announces it if it moved: with value 0, raising the
  // minimum from 0 to 0.2 gives 0.2.
  Set(value_, true);
  UpdateVisuals();
}

void Slider::set_maxValue(float v) {
  if (v == max_value_ || !std::isfinite(v)) return;
  max_value_ = v;
  Set(value_, true);
  // Needed even when Set returned early. With value 0.5, raising the maximum from 1 to 2 leaves
  // the value alone but moves its place in the range from 0.5 to 0.25.
  UpdateVisuals();
}

void Slider::set_wholeNumbers(bool on) {
  if (on == whole_numbers_) return;
  whole_numbers_ = on;
  Set(value_, true);
  UpdateVisuals();
}

float Slider::value() const { return whole_numbers_ ? std::round(value_) : value_; }

float Slider::normalizedValue() const {
  // A range this narrow counts as empty, which also avoids dividing by zero.
  if (std::abs(max_value_ - min_value_) < 1e-6f) return 0;
  return Clamp01((value() - min_value_) / (max_value_ - min_value_));
}

void Slider::set_normalizedValue(float v) { set_value(min_value_ + (max_value_ - min_value_) * Clamp01(v)); }

float Slider::ClampValue(float input) const {
  float v = input < min_value_ ? min_value_ : input > max_value_ ? max_value_ : input;
  // std::round takes halves away from zero, so 2.5 becomes 3.
  if (whole_numbers_) v = std::round(v);
  return v;
}

void Slider::Set(float input, bool sendCallback) {
  if (!std::isfinite(input)) {
    Debug::LogError("Slider \"" + gameObject()->name() + "\": a value that is no finite number was refused");
    return;
  }
  const float v = ClampValue(input);
  // Compares the clamped value, so dragging on past the end of the range announces nothing more.
  if (v == value_) return;
  // Stored and drawn before the announcement, so handlers find the slider up to date. The lambda
  // holds its own copy of v and passes that value on even if value_ changes again first.
  value_ = v;
  UpdateVisuals();
  if (sendCallback)
    announcements_.Announce("Slider \"" + gameObject()->name() + "\"", [this, v] { on_value_changed_.Invoke(v); });
}

void Slider::SetDirection(Direction d, bool includeRectLayouts) {
  // Read before set_direction overwrites them; the layout flip needs both the old and the new
  // orientation.
  const int oldAxis = axis();
  const bool oldReverse = reverseValue();
  set_direction(d);
  if (includeRectLayouts)
    FlipLayoutForDirection(dynamic_cast<RectTransform*>(transform()), oldAxis, oldReverse, axis(), reverseValue());
}

RectTransform* Slider::ClickRect() const {
  if (RectTransform* handleArea = ParentRect(handle_rect_.get())) return handleArea;
  return ParentRect(fill_rect_.get());
}

void Slider::UpdateVisuals() {
  const float nv = normalizedValue();
  // Position along the axis from the low edge. At 0.25 with RightToLeft it is 0.75: the fill spans
  // 0.75 to 1 and the handle sits at 0.75.
  const float at = reverseValue() ? 1 - nv : nv;
  if (RectTransform* fill = fill_rect_.get(); fill != nullptr && ParentRect(fill) != nullptr) {
    Vector2 anchorMin{0, 0}, anchorMax{1, 1};
    Image* image = fill->gameObject()->GetComponent<Image>();
    if (image != nullptr && image->type() == Image::Type::Filled) {
      // A filled image takes the unreversed fraction and keeps its anchors stretched over the
      // whole parent.
      image->set_fillAmount(nv);
    } else if (reverseValue()) {
      AxisOf(anchorMin, axis()) = at;
    } else {
      AxisOf(anchorMax, axis()) = at;
    }
    fill->set_anchorMin(anchorMin);
    fill->set_anchorMax(anchorMax);
  }
  if (RectTransform* handle = handle_rect_.get(); handle != nullptr && ParentRect(handle) != nullptr) {
    Vector2 anchorMin{0, 0}, anchorMax{1, 1};
    // Equal anchors on this axis pin the handle to one point, while on the other axis it spans the
    // parent.
    AxisOf(anchorMin, axis()) = at;
    AxisOf(anchorMax, axis()) = at;
    handle->set_anchorMin(anchorMin);
    handle->set_anchorMax(anchorMax);
  }
}

bool Slider::MayDrag(const PointerEventData& eventData) const {
  return IsActive() && IsInteractable() && IsLeft(eventData);
}

void Slider::UpdateDrag(const PointerEventData& eventData, Camera* cam) {
  RectTransform* area = ClickRect();
  if (area == nullptr) return;
  const Rect r = area->rect();
  const float size = AxisOf(r.size(), axis());
  // Written as a negation so that a NaN size is turned away along with zero and negative ones.
  if (!(size > 0)) return;
  Vector2 local;
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(area, eventData.position, cam, local)) return;
  local = local - r.position();
  // With a width of 200, a pointer at 150 and a grab offset of 10, this gives 0.7; a reversed
  // slider then sets 0.3.
  const float v = Clamp01(AxisOf(local - offset_, axis()) / size);
  set_normalizedValue(reverseValue() ? 1 - v : v);
}

void Slider::OnPointerDown(PointerEventData& eventData) {
  if (!MayDrag(eventData)) return;
  Selectable::OnPointerDown(eventData);
  // Clears the offset of an earlier grab, which would otherwise shift a press beside the handle.
  offset_ = {};
  RectTransform* handle = handle_rect_.get();
  Vector2 local;
  if (handle != nullptr && ClickRect() == ParentRect(handle) &&
      RectTransformUtility::RectangleContainsScreenPoint(handle, eventData.position, eventData.enterEventCamera()) &&
      RectTransformUtility::ScreenPointToLocalPointInRectangle(handle, eventData.position, eventData.pressEventCamera(),
                                                               local)) {
    // A grab of the handle keeps where it was taken.
    offset_ = local;
  } else {
    UpdateDrag(eventData, eventData.pressEventCamera());
  }
}

void Slider::OnDrag(PointerEventData& eventData) {
  if (!MayDrag(eventData)) return;
  UpdateDrag(eventData, eventData.pressEventCamera());
}

void Slider::OnInitializePotentialDrag(PointerEventData& eventData) { eventData.useDragThreshold = false; }

void Slider::OnEnable() {
  Selectable::OnEnable();
  // Fits the stored value to the range without announcing it. The redraw below is separate because
  // Set returns early when nothing changed.
  Set(value_, false);
  UpdateVisuals();
}

void Slider::OnRectTransformDimensionsChange() {
  if (IsActive()) UpdateVisuals();
}

}  // namespace engine
