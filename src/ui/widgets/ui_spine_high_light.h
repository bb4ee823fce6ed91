// Highlights a skeletal animation while its button is pressed (interactable presses only): the
// one on its own object, else the first among its children. Without a button it does nothing.
// Main thread only.
#pragma once

#include "anim/spine/spine_ui_helper.h"
#include "engine/core/component.h"
#include "engine/ui/controls/button.h"
#include "ui/widgets/ui_press_event.h"

namespace qv::QuorvanUI {

class UISpineHighLight : public engine::Behaviour {
 public:
  // Listens to the press source (added when missing).
  void Awake() override;
  // Editor reset: the highlight off, the button's transition off.
  void Reset();

 private:
  void SetHighLight(bool on);
  engine::Button* button();
  SpineUIHelper* targetSpine();

  engine::Ref<engine::Button> _button;
  engine::Ref<SpineUIHelper> _targetSpine;
  engine::Ref<UIPressEvent> _eventTrigger;
};

}  // namespace qv::QuorvanUI
