/*
 * Recursive walks over the transform tree: downwards through children, upwards through parents.
 */
#include "services/utils/editor_tool.h"

#include <vector>

namespace qv {

void EditorTool::TraverseAllChild(engine::Transform* root, const std::function<void(engine::Transform*)>& callBack) {
  if (root == nullptr) return;
  for (engine::Transform* child : root->children()) {
    callBack(child);
    TraverseAllChild(child, callBack);
  }
}

std::string EditorTool::BuildNodePath(engine::Transform* node, bool /*logInfo*/) {
  std::vector<const std::string*> names;
  // The node without a parent is left out: for root/A/B this collects B, then A, and the reverse
  // pass yields "A/B".
  for (engine::Transform* t = node; t != nullptr && t->parent() != nullptr; t = t->parent())
    names.push_back(&t->gameObject()->name());
  std::string path;
  for (auto it = names.rbegin(); it != names.rend(); ++it) {
    if (!path.empty()) path += '/';
    path += **it;
  }
  return path;
}

}  // namespace qv
