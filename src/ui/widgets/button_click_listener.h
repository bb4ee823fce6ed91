// Turns the clicks of the button on its object into a callback that gets the object and a data
// value the owner set. The button must be there when the component starts. Main thread only.
#pragma once

#include <any>

#include "engine/core/gameobject.h"
#include "engine/ui/rect/ui_behaviour.h"
#include "services/queue/callback.h"

namespace qv::Assets::UComponent::Component::UI::Button {

class ButtonClickListener : public engine::UIBehaviour {
 public:
  using ClickCallback = Callback<void(engine::GameObject*, const std::any&)>;

  // Listens to the click of the object's button, when it has one.
  void Start() override;

  // Called with (own object, data) on each click.
  ClickCallback onClick;
  // Passed back unchanged with each click.
  std::any data;
};

}  // namespace qv::Assets::UComponent::Component::UI::Button
