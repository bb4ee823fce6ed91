// Greys its object's effect group while the common button on the object is disabled. Without a
// common button it does nothing. Main thread only.
#pragma once

#include "engine/core/component.h"
#include "ui/effects/ui_effect_group.h"

namespace qv::QuorvanUI {

class UIButtonGrey : public engine::Behaviour {
 public:
  // Listens to the common button's enable changes.
  void Awake() override;

  // The object's effect group, added when it has none.
  UIEffectGroup* effectGroup();

 private:
  engine::Ref<UIEffectGroup> _effectGroup;
};

}  // namespace qv::QuorvanUI
