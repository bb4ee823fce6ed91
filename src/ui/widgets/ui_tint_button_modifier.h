// Gives a colour-tint button a fixed disabled colour when it starts; other transitions are left
// alone. Main thread only.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/ui/controls/button.h"

namespace qv {

class UITintButtonModifier : public engine::Behaviour {
 public:
  void Start() override;

  // Its own object's button when empty.
  engine::Ref<engine::Button> _tintButton;
  engine::Color disableColor{1, 1, 1, 1};
};

}  // namespace qv
