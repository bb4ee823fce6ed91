/*
 * Hands each drag phase to its own slot of the callback store; a phase that arrives while touch is
 * off is dropped and not delivered later.
 */
#include "ui/widgets/ui_drag_touch.h"

namespace qv::QuorvanUI {

void UIDragTouch::OnDrag(engine::PointerEventData& eventData) {
  if (isTouchAble) _callbacks.Forward(DragCallbacks::kDrag, eventData);
}

void UIDragTouch::OnBeginDrag(engine::PointerEventData& eventData) {
  if (isTouchAble) _callbacks.Forward(DragCallbacks::kBegin, eventData);
}

void UIDragTouch::OnEndDrag(engine::PointerEventData& eventData) {
  if (isTouchAble) _callbacks.Forward(DragCallbacks::kEnd, eventData);
}

}  // namespace qv::QuorvanUI
