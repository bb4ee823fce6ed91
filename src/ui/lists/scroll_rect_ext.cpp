/*
 * Splits a drag between the view itself and the objects above it. The begin step picks a side, and
 * the move and end steps follow that choice through routeToParent, so one receiver side sees a
 * whole drag. The potential-drag step runs before the choice is made and therefore goes to both
 * sides.
 */
#include "ui/lists/scroll_rect_ext.h"

#include <cmath>

#include "engine/core/gameobject.h"
#include "engine/ui/eventsystem/execute_events.h"

namespace qv::QuorvanUI {

namespace {

// Every ancestor's receivers of the role, nearest ancestor first.
template <class H>
void ToAncestors(engine::Transform* self, engine::PointerEventData& eventData, engine::EventFunction<H> functor) {
  // Starts at the parent: starting at the view itself would call its own handler again from inside
  // that handler.
  for (engine::Transform* t = self->parent(); t != nullptr; t = t->parent())
    engine::ExecuteEvents::Execute(t->gameObject(), eventData, functor);
}

}  // namespace

void ScrollRectExt::OnInitializePotentialDrag(engine::PointerEventData& eventData) {
  ToAncestors(transform(), eventData, engine::ExecuteEvents::initializePotentialDrag);
  ScrollRect::OnInitializePotentialDrag(eventData);
}

void ScrollRectExt::OnBeginDrag(engine::PointerEventData& eventData) {
  const float dx = std::fabs(eventData.delta.x);
  const float dy = std::fabs(eventData.delta.y);
  // On a horizontal-only list a first delta of (3, -8) gives dx 3 < dy 8 and goes up, while (8,
  // -3) stays here. Equal travel meets neither test and stays too.
  routeToParent = (!horizontal() && dx > dy) || (!vertical() && dx < dy);
  if (routeToParent)
    ToAncestors(transform(), eventData, engine::ExecuteEvents::beginDragHandler);
  else
    ScrollRect::OnBeginDrag(eventData);
}

void ScrollRectExt::OnDrag(engine::PointerEventData& eventData) {
  if (routeToParent)
    ToAncestors(transform(), eventData, engine::ExecuteEvents::dragHandler);
  else
    ScrollRect::OnDrag(eventData);
}

void ScrollRectExt::OnEndDrag(engine::PointerEventData& eventData) {
  if (routeToParent)
    ToAncestors(transform(), eventData, engine::ExecuteEvents::endDragHandler);
  else
    ScrollRect::OnEndDrag(eventData);
  routeToParent = false;
}

}  // namespace qv::QuorvanUI
