/*
 * Lets a drag on the inner scroll view move either that view or the outer one. The outer view is
 * sent begin, drag and end whatever the direction, because the direction is judged only in OnDrag,
 * from each step's own movement, and may change within one drag. Arbitrate leaves one of the two
 * views disabled, which is why OnEndDrag enables both.
 */
#include "ui/widgets/ui_multi_scroll.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/gameobject.h"
#include "engine/ui/eventsystem/event_data.h"

namespace qv {

engine::ScrollRect* UIMultiScroll::scrollRect() {
  if (!_scrollRect) _scrollRect = gameObject()->GetComponent<engine::ScrollRect>();
  return _scrollRect.get();
}

engine::ScrollRect* UIMultiScroll::targetScrollRect() {
  if (!_targetScrollRect) {
    // The first scroll view up the hierarchy is the object's own; the second is the outer one.
    int found = 0;
    for (engine::Transform* t = transform(); t != nullptr; t = t->parent()) {
      std::vector<engine::ScrollRect*> views;
      t->gameObject()->GetComponents(views);
      for (engine::ScrollRect* view : views) {
        if (++found == 2) {
          _targetScrollRect = view;
          return view;
        }
      }
    }
  }
  // A search that finds no outer view is not kept and runs again on the next call.
  return _targetScrollRect.get();
}

void UIMultiScroll::set_targetScrollRect(engine::ScrollRect* target) {
  _targetScrollRect = target;
  // The kept drag behaviour belongs to the former outer object; clearing it makes targetDrag()
  // look on the new one.
  _targetDrag = nullptr;
}

UIDragBehaviour* UIMultiScroll::targetDrag() {
  if (!_targetDrag) {
    if (engine::ScrollRect* outer = targetScrollRect())
      _targetDrag = outer->gameObject()->GetComponent<UIDragBehaviour>();
  }
  return _targetDrag.get();
}

void UIMultiScroll::OnBeginDrag(engine::PointerEventData& eventData) {
  if (engine::ScrollRect* outer = targetScrollRect()) outer->OnBeginDrag(eventData);
  if (UIDragBehaviour* drag = targetDrag()) drag->OnBeginDrag(eventData);
}

void UIMultiScroll::OnDrag(engine::PointerEventData& eventData) {
  if (engine::ScrollRect* outer = targetScrollRect()) outer->OnDrag(eventData);
  if (UIDragBehaviour* drag = targetDrag()) drag->OnDrag(eventData);
  Arbitrate(eventData.delta);
}

void UIMultiScroll::OnEndDrag(engine::PointerEventData& eventData) {
  engine::ScrollRect* outer = targetScrollRect();
  if (outer != nullptr) outer->OnEndDrag(eventData);
  if (UIDragBehaviour* drag = targetDrag()) drag->OnEndDrag(eventData);
  if (engine::ScrollRect* inner = scrollRect()) inner->set_enabled(true);
  if (outer != nullptr) outer->set_enabled(true);
}

void UIMultiScroll::Arbitrate(engine::Vector2 movement) {
  engine::ScrollRect* inner = scrollRect();
  engine::ScrollRect* outer = targetScrollRect();
  if (inner == nullptr || outer == nullptr) return;
  // Rounding can push y / length just past 1, where acos gives NaN, hence the clamp below.
  const float length = std::sqrt(movement.x * movement.x + movement.y * movement.y);
  // The angle to the up direction; no movement counts as vertical (0 degrees).
  const float angle = length > 0 ? std::acos(std::clamp(movement.y / length, -1.f, 1.f)) * 180.f / 3.14159265f : 0;
  const bool innerVertical = inner->vertical();
  // Movement (4, 3) has length 5 and acos(0.6) is about 53 degrees, so it is horizontal; (3, 4)
  // gives about 37 degrees and is vertical.
  if (angle > 45 && angle < 135) {
    // Only the inner view's axis is read; the outer view is taken to scroll the other way.
    inner->set_enabled(!innerVertical);
    outer->set_enabled(innerVertical);
  } else {
    outer->set_enabled(!innerVertical);
    inner->set_enabled(innerVertical);
  }
}

}  // namespace qv
