/*
 * Walks a transform subtree depth first, calling one hook on each object's live UI behaviours
 * before its children's.
 */
#include "engine/ui/rect/ui_notify.h"

#include "engine/core/component_cast.h"

namespace engine {

void NotifyUIBehaviours(Transform& root, void (UIBehaviour::*hook)()) {
  GameObject* go = root.gameObject();
  if (go == nullptr || !go->activeInHierarchy()) return;
  const auto& list = go->components();
  // The size is read again each pass, so a hook may add components.
  for (size_t i = 0; i < list.size(); ++i)
    if (auto* ui = ComponentCast<UIBehaviour>(list[i].get()); ui != nullptr && !ui->destroyed()) (ui->*hook)();
  const auto& children = root.children();
  for (size_t i = 0; i < children.size(); ++i) NotifyUIBehaviours(*children[i], hook);
}

}  // namespace engine
