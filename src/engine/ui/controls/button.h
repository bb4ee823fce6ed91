// A button: a selectable that raises its click event when clicked (a release on it with no drag
// begun, left button) or submitted (Return while selected; it then shows the pressed state for
// the fade duration). Main thread only.
#pragma once

#include "engine/core/engine_event.h"
#include "engine/core/routine.h"
#include "engine/ui/controls/selectable.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler, public ISubmitHandler {
 public:
  class ButtonClickedEvent : public EngineEvent<> {};

  ButtonClickedEvent& onClick() { return on_click_; }

  void OnPointerClick(PointerEventData& eventData) override;
  void OnSubmit(BaseEventData& eventData) override;

 private:
  // Raises the click when the button is active and interactable.
  void Press();
  Routine FinishSubmit();

  ButtonClickedEvent on_click_;
};

}  // namespace engine
