// What the running game shares across the layers, per engine: whether the game proper runs, the
// application callbacks that scripts set, and the binding lists that every new Lua environment
// registers. The Lua host writes it and shows it to scripts under its own names
// (LuaManager.GameRunning, LuaManager.onApplicationFocus, LuaManager.onApplicationQuit); the
// parts below the host that must not act during start-up (template loader, pools, editor-only
// markers) read it here without knowing the host.
//
// A module of the engine: made on first use, destroyed with the engine, so a new engine starts
// with the game not running and no callbacks or lists. Main thread only.
#pragma once

#include <vector>

#include "services/queue/callback.h"

struct lua_State;

namespace engine {
class Engine;
using LuaRegistrar = void (*)(lua_State* L);
}  // namespace engine

namespace qv {

struct GameState {
  explicit GameState(engine::Engine&) {}

  // The state of the current engine.
  static GameState& Current();

  // Set by the scripts once the game proper runs, cleared by the host's quit hook.
  bool GameRunning = false;
  // Called with the new focus state when the application gains or loses focus.
  Callback<void(bool)> onApplicationFocus;
  // Called when the application quits.
  Action onApplicationQuit;
  // Registration functions every Lua environment created from now on runs, in this order.
  std::vector<engine::LuaRegistrar> bindingLists;
};

}  // namespace qv
