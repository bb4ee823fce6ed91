// Instantiating a UI template by asset path through the resource loader, for the group loaders.
// Main thread only.
#pragma once

#include <string>

#include "services/queue/callback.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace qv {

// An instance of the template at `path` under `parent` (local placement kept), or null when no
// registered bundle holds it.
engine::GameObject* InitializeUIPrefab(const std::string& path, engine::Transform* parent);
// The same over frames: `onLoaded` gets the instance or null (not called once `parent` is gone).
void InitializeUIPrefabAsync(const std::string& path, engine::Transform* parent,
                             Callback<void(engine::GameObject*)> onLoaded);

}  // namespace qv
