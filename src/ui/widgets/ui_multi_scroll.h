// Nested scroll arbitration: on a scroll view inside another one that scrolls the other way, it
// forwards every drag to the outer scroll view and to the outer object's drag behaviour, and at
// each drag step enables only the view whose axis matches the movement. When the drag ends both
// views are enabled again. Main thread only.
#pragma once

#include "engine/core/component.h"
#include "engine/ui/controls/scroll_rect.h"
#include "engine/ui/eventsystem/event_interfaces.h"
#include "ui/widgets/ui_drag_behaviour.h"

namespace qv {

class UIMultiScroll : public engine::Behaviour,
                      public engine::IBeginDragHandler,
                      public engine::IDragHandler,
                      public engine::IEndDragHandler {
 public:
  // The scroll view on its own object.
  engine::ScrollRect* scrollRect();
  // The outer scroll view: the next one up from the object's own, unless set.
  engine::ScrollRect* targetScrollRect();
  void set_targetScrollRect(engine::ScrollRect* target);
  // The drag behaviour on the outer scroll view's object (null when it has none).
  UIDragBehaviour* targetDrag();

  void OnBeginDrag(engine::PointerEventData& eventData) override;
  void OnDrag(engine::PointerEventData& eventData) override;
  void OnEndDrag(engine::PointerEventData& eventData) override;

 private:
  void Arbitrate(engine::Vector2 movement);

  engine::Ref<engine::ScrollRect> _scrollRect;
  engine::Ref<engine::ScrollRect> _targetScrollRect;
  engine::Ref<UIDragBehaviour> _targetDrag;
};

}  // namespace qv
