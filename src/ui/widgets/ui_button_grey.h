// Greys its object's effect group while the common button on the object is disabled. Without a
// common button (or while no effect group access is installed) it does nothing. Main thread only.
#pragma once

#include "engine/core/component.h"

namespace qv::QuorvanUI {

class UIButtonGrey : public engine::Behaviour {
 public:
  // Listens to the common button's enable changes.
  void Awake() override;

  // The object's effect group, added when it has none.
  engine::Behaviour* effectGroup();

 private:
  engine::Ref<engine::Behaviour> _effectGroup;
};

}  // namespace qv::QuorvanUI
