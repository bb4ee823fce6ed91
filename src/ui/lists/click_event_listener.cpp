/*
 * Turns the pointer events of one object into calls of the stored handlers and tracks whether it
 * is pressed.
 */
#include "ui/lists/click_event_listener.h"

namespace qv {

void ClickEventListener::OnPointerClick(engine::PointerEventData& eventData) {
  // Only a count of exactly 2 is a double click; a third quick click goes to the click handler
  // again.
  const Handler& handler = eventData.clickCount == 2 ? mDoubleClickedHandler : mClickedHandler;
  if (handler) handler(gameObject());
}

void ClickEventListener::OnPointerDown(engine::PointerEventData& /*eventData*/) {
  mIsPressed = true;
  if (mOnPointerDownHandler) mOnPointerDownHandler(gameObject());
}

void ClickEventListener::OnPointerUp(engine::PointerEventData& /*eventData*/) {
  mIsPressed = false;
  if (mOnPointerUpHandler) mOnPointerUpHandler(gameObject());
}

void ClickEventListener::OnDestroy() {
  mClickedHandler = nullptr;
  mDoubleClickedHandler = nullptr;
  mOnPointerDownHandler = nullptr;
  mOnPointerUpHandler = nullptr;
}

}  // namespace qv
