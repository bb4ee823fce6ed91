/*
 * Turns a left click or a submit into the click event, and after a submit shows the pressed state
 * until a coroutine ends it.
 */
#include "engine/ui/controls/button.h"

#include "engine/ui/eventsystem/event_data.h"

namespace engine {

void Button::Press() {
  if (!IsActive() || !IsInteractable()) return;
  on_click_.Invoke();
}

void Button::OnPointerClick(PointerEventData& eventData) {
  if (!IsLeft(eventData)) return;
  Press();
}

void Button::OnSubmit(BaseEventData&) {
  Press();
  // The click may have destroyed or disabled the button.
  if (destroyed() || !IsActive() || !IsInteractable()) return;
  DoStateTransition(SelectionState::Pressed, false);
  StartCoroutine(FinishSubmit());
}

Routine Button::FinishSubmit() {
  const WaitForSecondsRealtime fade{colors().fadeDuration};
  co_await fade;
  // The state is read after the wait, so a change made meanwhile is what shows.
  DoStateTransition(currentSelectionState(), false);
}

}  // namespace engine
