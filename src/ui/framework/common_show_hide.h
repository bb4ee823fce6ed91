// CommonShowHide: shows and hides its object, with a designer event after each. Main thread only.
#pragma once

#include "engine/core/component.h"
#include "engine/core/engine_event.h"

namespace qv {

class CommonShowHide : public engine::Behaviour {
 public:
  // Activates the object, then invokes onShow.
  void Show();
  // Deactivates the object, then invokes onHide.
  void Hide();
  // Hide() when the object is active itself, else Show().
  void AutoChangeState();

  engine::EngineEvent<>& onShow() { return _onShow; }
  engine::EngineEvent<>& onHide() { return _onHide; }

  // Drops every listener of both events.
  void OnDestroy() override;

 private:
  engine::EngineEvent<> _onShow;
  engine::EngineEvent<> _onHide;
};

}  // namespace qv
