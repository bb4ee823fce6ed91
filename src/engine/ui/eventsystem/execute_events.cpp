/*
 * Maps each handler role to the call that delivers it, and decides which components may receive
 * events. A sender passes one of these functions along with event data typed as the base class;
 * the function converts the data to the type its role needs and calls the one method of that role.
 * Roles that need pointer or axis data must therefore be sent with data of that type.
 */
#include "engine/ui/eventsystem/execute_events.h"

#include "engine/core/log.h"

namespace engine {

namespace {

// Short form for the lambdas below, whose handlers want a derived type while the common signature
// carries only BaseEventData.
template <class T>
T& As(BaseEventData& data) {
  return ExecuteEvents::ValidateEventData<T>(data);
}

}  // namespace

const EventFunction<IPointerEnterHandler> ExecuteEvents::pointerEnterHandler =
    [](IPointerEnterHandler& h, BaseEventData& d) { h.OnPointerEnter(As<PointerEventData>(d)); };
const EventFunction<IPointerExitHandler> ExecuteEvents::pointerExitHandler =
    [](IPointerExitHandler& h, BaseEventData& d) { h.OnPointerExit(As<PointerEventData>(d)); };
const EventFunction<IPointerDownHandler> ExecuteEvents::pointerDownHandler =
    [](IPointerDownHandler& h, BaseEventData& d) { h.OnPointerDown(As<PointerEventData>(d)); };
const EventFunction<IPointerUpHandler> ExecuteEvents::pointerUpHandler = [](IPointerUpHandler& h, BaseEventData& d) {
  h.OnPointerUp(As<PointerEventData>(d));
};
const EventFunction<IPointerClickHandler> ExecuteEvents::pointerClickHandler =
    [](IPointerClickHandler& h, BaseEventData& d) { h.OnPointerClick(As<PointerEventData>(d)); };
// The potential drag, drag and drop roles take pointer data like the presses, so one pointer
// record can serve a whole gesture.
const EventFunction<IInitializePotentialDragHandler> ExecuteEvents::initializePotentialDrag =
    [](IInitializePotentialDragHandler& h, BaseEventData& d) { h.OnInitializePotentialDrag(As<PointerEventData>(d)); };
const EventFunction<IBeginDragHandler> ExecuteEvents::beginDragHandler = [](IBeginDragHandler& h, BaseEventData& d) {
  h.OnBeginDrag(As<PointerEventData>(d));
};
const EventFunction<IDragHandler> ExecuteEvents::dragHandler = [](IDragHandler& h, BaseEventData& d) {
  h.OnDrag(As<PointerEventData>(d));
};
const EventFunction<IEndDragHandler> ExecuteEvents::endDragHandler = [](IEndDragHandler& h, BaseEventData& d) {
  h.OnEndDrag(As<PointerEventData>(d));
};
const EventFunction<IDropHandler> ExecuteEvents::dropHandler = [](IDropHandler& h, BaseEventData& d) {
  h.OnDrop(As<PointerEventData>(d));
};
const EventFunction<IScrollHandler> ExecuteEvents::scrollHandler = [](IScrollHandler& h, BaseEventData& d) {
  h.OnScroll(As<PointerEventData>(d));
};
// Takes the base data unconverted, so no particular derived type is needed.
const EventFunction<IUpdateSelectedHandler> ExecuteEvents::updateSelectedHandler =
    [](IUpdateSelectedHandler& h, BaseEventData& d) { h.OnUpdateSelected(d); };
// SetSelectedGameObject may pass its own plain data or the event that caused the selection, so
// select and deselect accept either without a conversion.
const EventFunction<ISelectHandler> ExecuteEvents::selectHandler = [](ISelectHandler& h, BaseEventData& d) {
  h.OnSelect(d);
};
const EventFunction<IDeselectHandler> ExecuteEvents::deselectHandler = [](IDeselectHandler& h, BaseEventData& d) {
  h.OnDeselect(d);
};
// The one role that needs axis data, such as GetAxisEventData of the input module returns.
const EventFunction<IMoveHandler> ExecuteEvents::moveHandler = [](IMoveHandler& h, BaseEventData& d) {
  h.OnMove(As<AxisEventData>(d));
};
const EventFunction<ISubmitHandler> ExecuteEvents::submitHandler = [](ISubmitHandler& h, BaseEventData& d) {
  h.OnSubmit(d);
};
const EventFunction<ICancelHandler> ExecuteEvents::cancelHandler = [](ICancelHandler& h, BaseEventData& d) {
  h.OnCancel(d);
};

bool ExecuteEvents::ShouldSendTo(const Component& c) {
  // A destroyed component can still be in memory until the end of the frame, so it is ruled out
  // before its enabled state is asked for.
  if (c.destroyed()) return false;
  const auto* b = ComponentCast<Behaviour>(&c);
  // A component that is not a Behaviour has no enabled state to check and receives events as long
  // as it is not destroyed.
  return b == nullptr || b->isActiveAndEnabled();
}

void ExecuteEvents::LogFailure(const Component& handler, const std::exception& e) {
  // The object's name is read here, so the handler must still have its object. An exception saying
  // "bad index" on an object named Button logs: event handler on "Button" failed: bad index.
  Debug::LogError("event handler on \"" + handler.gameObject()->name() + "\" failed: " + e.what());
}

}  // namespace engine
