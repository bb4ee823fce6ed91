// Plays a click sound when the button on its object is clicked. Main thread only.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/ui/controls/button.h"

namespace qv {

class ButtonSound : public engine::Behaviour {
 public:
  const std::string& clickSound() const { return _clickSound; }
  void set_clickSound(std::string sound) { _clickSound = std::move(sound); }

  // Takes the button of its object and plays clickSound on each of its clicks.
  void Start() override;
  // Removes the listeners code added to the button's click (the editor's stay).
  void OnDestroy() override;

  std::string _clickSound;

 private:
  engine::Ref<engine::Button> _clickButton;
};

}  // namespace qv
