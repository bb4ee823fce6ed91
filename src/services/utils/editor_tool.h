// Walks and names object hierarchies for tools and logs. Main thread only.
#pragma once

#include <functional>
#include <string>

#include "engine/core/gameobject.h"

namespace qv {

class EditorTool {
 public:
  // Calls `callBack` for every descendant of `root` (not `root` itself), depth first, each
  // parent before its children, children in order.
  static void TraverseAllChild(engine::Transform* root, const std::function<void(engine::Transform*)>& callBack);
  // The names of `node` and its ancestors below the root, joined by "/" from the top down; a
  // root (or null) gives the empty text. `logInfo` has no effect.
  static std::string BuildNodePath(engine::Transform* node, bool logInfo = false);
};

}  // namespace qv
