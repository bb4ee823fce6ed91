// A scrollbar: a value from 0 to 1 (in numberOfSteps steps when there are more than one) and a
// handle whose size (0 to 1) is the visible part, moving along its direction inside its parent
// (the container). Dragging the handle follows the pointer from where it was grabbed; holding
// the pointer down on the container beside the handle pages towards it by one handle size a
// frame until the handle reaches the pointer or the pointer goes up. Setting the value
// announces it through the value-changed event when it changes; SetValueWithoutNotify does
// not. Values that are no finite numbers are refused; handlers that keep changing the value
// are bounded (nested_announcements.h). Main thread only.
#pragma once

#include "engine/core/engine_event.h"
#include "engine/core/routine.h"
#include "engine/ui/controls/nested_announcements.h"
#include "engine/ui/controls/selectable.h"
#include "engine/ui/rect/rect_transform.h"

namespace engine {

class Camera;

class Scrollbar : public Selectable,
                  public IBeginDragHandler,
                  public IDragHandler,
                  public IInitializePotentialDragHandler {
 public:
  enum class Direction { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };
  class ScrollEvent : public EngineEvent<float> {};

  RectTransform* handleRect() const { return handle_rect_.get(); }
  void set_handleRect(RectTransform* r);
  Direction direction() const { return direction_; }
  void set_direction(Direction d);
  // The value, rounded to the steps when there are more than one.
  float value() const;
  void set_value(float v) { Set(v, true); }
  void SetValueWithoutNotify(float v) { Set(v, false); }
  float size() const { return size_; }
  void set_size(float s);
  int numberOfSteps() const { return number_of_steps_; }
  void set_numberOfSteps(int steps);
  ScrollEvent& onValueChanged() { return on_value_changed_; }
  // As Slider::SetDirection.
  void SetDirection(Direction d, bool includeRectLayouts);

  void OnPointerDown(PointerEventData& eventData) override;
  void OnPointerUp(PointerEventData& eventData) override;
  void OnBeginDrag(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;
  void OnInitializePotentialDrag(PointerEventData& eventData) override;

  void OnEnable() override;
  void OnDisable() override;
  void OnRectTransformDimensionsChange() override;

 protected:
  virtual void Set(float input, bool sendCallback);

 private:
  int axis() const { return direction_ == Direction::LeftToRight || direction_ == Direction::RightToLeft ? 0 : 1; }
  bool reverseValue() const { return direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom; }
  bool MayDrag(const PointerEventData& eventData) const;
  RectTransform* containerRect() const;
  void UpdateVisuals();
  void UpdateDrag(const PointerEventData& eventData);
  Routine ClickRepeat(Vector2 screenPosition, Camera* camera);

  Ref<RectTransform> handle_rect_;
  Direction direction_ = Direction::LeftToRight;
  float value_ = 0;
  float size_ = 0.2f;
  int number_of_steps_ = 0;
  Vector2 offset_;
  bool pointer_down_not_dragging_ = false;
  Routine repeat_;
  ScrollEvent on_value_changed_;
  NestedAnnouncements announcements_;
};

}  // namespace engine
