// Telling the UI behaviours of a subtree about a change above them. Main thread only.
#pragma once

#include "engine/core/gameobject.h"
#include "engine/ui/rect/ui_behaviour.h"

namespace engine {

// Calls `hook` on every UI behaviour of `root`'s object and of its active descendants (objects
// not active in the hierarchy are skipped with their subtrees).
void NotifyUIBehaviours(Transform& root, void (UIBehaviour::*hook)());

}  // namespace engine
