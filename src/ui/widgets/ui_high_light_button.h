// Makes the effect group of a target glow while its button is pressed (interactable presses
// only). Without a button it does nothing. Main thread only.
#pragma once

#include "engine/core/component.h"
#include "engine/ui/controls/button.h"
#include "ui/effects/ui_effect_group.h"
#include "ui/widgets/ui_press_event.h"

namespace qv::QuorvanUI {

class UIHighLightButton : public engine::Behaviour {
 public:
  // Takes the target (its own object when empty), turns the button's transition off, makes the
  // target's effect group when none is found and listens to the press source.
  void Awake() override;
  // Editor reset: the group's grey off, the button's transition off.
  void Reset();

  // The target's effect group (stored), else the own object's (not stored).
  UIEffectGroup* effect();

  engine::Ref<engine::GameObject> target;

 private:
  void SetGlow(bool on);
  engine::Button* button();

  engine::Ref<engine::Button> _button;
  engine::Ref<UIEffectGroup> _effect;
  engine::Ref<UIPressEvent> _eventTrigger;
};

}  // namespace qv::QuorvanUI
