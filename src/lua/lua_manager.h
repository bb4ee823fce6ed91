// The Lua host. For now it carries only the flag that tells whether the game proper is running;
// the environment, plugins and script loading grow here. Main thread only.
#pragma once

namespace qv {

class LuaManager {
 public:
  // Set by the scripts once the game proper runs, cleared by the quit hook. Parts that must not
  // act during start-up (template loader, pools, editor-only markers) check it.
  static inline bool GameRunning = false;
};

}  // namespace qv
