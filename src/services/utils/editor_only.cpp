/*
 * Destroys the carrying object during Awake if the current game state is running.
 */
#include "services/utils/editor_only.h"

#include "engine/core/engine.h"
#include "services/game_state/game_state.h"

namespace qv {

void EditorOnly::Awake() {
  if (GameState::Current().GameRunning) engine::Destroy(gameObject());
}

}  // namespace qv
