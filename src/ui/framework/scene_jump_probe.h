// What the UI scenes need to know of scene jumps, which are managed above them: whether a jump
// is loading its scene, and the current scene of the jump stack. The scene jump manager installs
// the two answers when it is set up; until then no jump is loading and the current scene is
// empty. Per engine. Main thread only.
#pragma once

#include <string>

#include "services/queue/callback.h"

namespace qv {

struct SceneJumpProbe {
  static Callback<bool()>& isSceneLoading();
  static Callback<std::string()>& currentScene();
  // The installed answers, or their defaults.
  static bool IsSceneLoading();
  static std::string CurrentScene();
};

}  // namespace qv
