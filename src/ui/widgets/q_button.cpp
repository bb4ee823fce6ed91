#include "ui/widgets/q_button.h"

namespace qv {

namespace {

using SelectionState = engine::Selectable::SelectionState;

// The visual state each entry state stands for.
SelectionState Mapped(QButton::State state) {
  switch (state) {
    case QButton::State::Normal:
      return SelectionState::Normal;
    case QButton::State::Disabled:
      return SelectionState::Disabled;
    case QButton::State::Pressed:
      return SelectionState::Pressed;
    case QButton::State::Highlighted:
      return SelectionState::Highlighted;
  }
  return SelectionState::Normal;
}

}  // namespace

engine::EngineEvent<>& QButton::SelectionStateEvent::evt() {
  if (!_event) _event = std::make_unique<engine::EngineEvent<>>();
  return *_event;
}

void QButton::DoStateTransition(SelectionState state, bool instant) {
  engine::Button::DoStateTransition(state, instant);
  engine::Ref<QButton> self(this);
  // By index: a listener may change the list or destroy the button.
  for (size_t i = 0; self && i < _selectionEvents.size(); ++i) {
    if (Mapped(_selectionEvents[i]._state) == state) _selectionEvents[i].evt().Invoke();
  }
}

}  // namespace qv
