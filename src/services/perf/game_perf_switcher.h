// Switches timing probes on or off for one scene object: GamePerf::Begin with an object opens
// its probe only when the object carries a switcher that is open. Values come from the scene
// (set in the editor); code and scripts only read them. Main thread only.
#pragma once

#include "engine/core/component.h"

namespace qv {

class GamePerfSwitcher : public engine::Behaviour {
 public:
  // Probes on this object open.
  bool isOpen = true;
  // Each object gets probes of its own: the object's name is appended to the probe key.
  bool isSingle = true;
};

}  // namespace qv
