/*
 * Reads the touch switch anew at each event, so turning it off in the middle of a drag also holds
 * back the end callback.
 */
#include "ui/widgets/ui_drag_event.h"

namespace qv {

void UIDragEvent::OnBeginDrag(engine::PointerEventData& eventData) {
  if (isTouchAble) _callbacks.Forward(DragCallbacks::kBegin, eventData);
}

void UIDragEvent::OnDrag(engine::PointerEventData& eventData) {
  if (isTouchAble) _callbacks.Forward(DragCallbacks::kDrag, eventData);
}

void UIDragEvent::OnEndDrag(engine::PointerEventData& eventData) {
  if (isTouchAble) _callbacks.Forward(DragCallbacks::kEnd, eventData);
}

}  // namespace qv
