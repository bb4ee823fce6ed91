// Marks an object that exists only for editing: once the game proper runs
// (GameState::GameRunning), an object carrying it removes itself when created.
#pragma once

#include "engine/core/component.h"

namespace qv {

class EditorOnly : public engine::Behaviour {
 public:
  void Awake() override;
};

}  // namespace qv
