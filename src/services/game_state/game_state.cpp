/*
 * Fetches the shared state as a module of the current engine.
 */
#include "services/game_state/game_state.h"

#include "engine/core/engine.h"

namespace qv {

GameState& GameState::Current() { return engine::Engine::Current().Module<GameState>(); }

}  // namespace qv
