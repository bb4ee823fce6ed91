// A slider: a value between minValue and maxValue (whole numbers when wholeNumbers), shown by a
// fill rectangle and a handle rectangle along its direction. The fill's anchors (or a filled
// image's fill amount) grow from the start edge to the value; the handle's anchors sit at it.
// The click area is the handle's parent (else the fill's parent): a press on it outside the
// handle moves the value to the press, a press on the handle keeps the grab offset, and a drag
// follows the pointer (at once: the slider turns the drag threshold off). Setting the value
// announces it through the value-changed event when it changes - also when code sets it;
// SetValueWithoutNotify does not. A value that is no finite number is refused; handlers that
// keep changing the value are bounded (nested_announcements.h). Main thread only.
#pragma once

#include "engine/core/engine_event.h"
#include "engine/ui/controls/nested_announcements.h"
#include "engine/ui/controls/selectable.h"
#include "engine/ui/rect/rect_transform.h"

namespace engine {

class Camera;

class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
 public:
  enum class Direction { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };
  class SliderEvent : public EngineEvent<float> {};

  RectTransform* fillRect() const { return fill_rect_.get(); }
  void set_fillRect(RectTransform* r);
  RectTransform* handleRect() const { return handle_rect_.get(); }
  void set_handleRect(RectTransform* r);
  Direction direction() const { return direction_; }
  void set_direction(Direction d);
  float minValue() const { return min_value_; }
  void set_minValue(float v);
  float maxValue() const { return max_value_; }
  void set_maxValue(float v);
  bool wholeNumbers() const { return whole_numbers_; }
  void set_wholeNumbers(bool on);
  float value() const;
  void set_value(float v) { Set(v, true); }
  void SetValueWithoutNotify(float v) { Set(v, false); }
  // The value as a fraction of the range (0 when the range is empty).
  float normalizedValue() const;
  void set_normalizedValue(float v);
  SliderEvent& onValueChanged() { return on_value_changed_; }
  // Changes the direction; with `includeRectLayouts`, the rectangles are mirrored to match
  // when the direction turns around on its axis, or turned when it changes axis.
  void SetDirection(Direction d, bool includeRectLayouts);

  void OnPointerDown(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;
  void OnInitializePotentialDrag(PointerEventData& eventData) override;

  void OnEnable() override;
  void OnRectTransformDimensionsChange() override;

 protected:
  virtual void Set(float input, bool sendCallback);

 private:
  int axis() const { return direction_ == Direction::LeftToRight || direction_ == Direction::RightToLeft ? 0 : 1; }
  bool reverseValue() const { return direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom; }
  float ClampValue(float input) const;
  bool MayDrag(const PointerEventData& eventData) const;
  // The rectangle that clicks and drags are measured in.
  RectTransform* ClickRect() const;
  void UpdateVisuals();
  void UpdateDrag(const PointerEventData& eventData, Camera* cam);

  Ref<RectTransform> fill_rect_;
  Ref<RectTransform> handle_rect_;
  Direction direction_ = Direction::LeftToRight;
  float min_value_ = 0;
  float max_value_ = 1;
  bool whole_numbers_ = false;
  float value_ = 0;
  Vector2 offset_;
  SliderEvent on_value_changed_;
  NestedAnnouncements announcements_;
};

}  // namespace engine
