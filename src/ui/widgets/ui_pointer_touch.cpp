/*
 * Relays pointer events and updates the pending-press flag before the callback runs, so code
 * inside onDown already sees isDown() as true. Nothing touches the relay after the callback, which
 * may have destroyed it.
 */
#include "ui/widgets/ui_pointer_touch.h"

namespace qv::QuorvanUI {

namespace {

// A copy: the callback may replace itself or destroy the relay.
void Call(const PointerEventCallback& callback, const engine::PointerEventData& eventData) {
  if (const PointerEventCallback keep = callback) keep(eventData);
}

}  // namespace

void UIPointerTouch::OnPointerDown(engine::PointerEventData& eventData) {
  if (!isTouchAble) return;
  _isDown = true;
  Call(onDown, eventData);
}

void UIPointerTouch::OnPointerUp(engine::PointerEventData& eventData) {
  // If touch was switched off during the press, the flag stays set and NotifyUp can still deliver
  // the release.
  if (!isTouchAble) return;
  _isDown = false;
  Call(onUp, eventData);
}

void UIPointerTouch::OnPointerClick(engine::PointerEventData& eventData) {
  if (isTouchAble) Call(onClick, eventData);
}

void UIPointerTouch::NotifyUp(const engine::PointerEventData& eventData) {
  if (!_isDown) return;
  _isDown = false;
  Call(onUp, eventData);
}

void UIPointerTouch::OnDestroy() {
  onClick = nullptr;
  onDown = nullptr;
  onUp = nullptr;
}

}  // namespace qv::QuorvanUI
