// A button that raises editor-configured events on its visual states: after the toolkit's own
// transition, every entry whose state is the new one raises its event, in list order. The
// toolkit's "selected" state has no entry. Main thread only.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/engine_event.h"
#include "engine/ui/controls/button.h"

namespace qv {

class QButton : public engine::Button {
 public:
  enum class State { Normal = 0, Disabled = 1, Pressed = 2, Highlighted = 3 };

  class SelectionStateEvent {
   public:
    SelectionStateEvent() = default;
    explicit SelectionStateEvent(State state) : _state(state) {}
    State state() const { return _state; }
    // The entry's event, made on first use (entries move while the list grows).
    engine::EngineEvent<>& evt();

    State _state = State::Normal;

   private:
    std::unique_ptr<engine::EngineEvent<>> _event;
  };

  std::vector<SelectionStateEvent> _selectionEvents;

 protected:
  void DoStateTransition(SelectionState state, bool instant) override;
};

}  // namespace qv
