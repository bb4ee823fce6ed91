// What the Engine's source files share inside the engine: the guard around user hooks and the
// walk over an object tree. No other module includes it.
#pragma once

#include <exception>
#include <string>
#include <vector>

#include "engine/core/gameobject.h"
#include "engine/core/log.h"

namespace engine::detail {

// Hooks are user code: an exception in one is logged and the frame goes on.
template <class F>
inline void Guarded(Component& c, const char* hook, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    Debug::LogException(std::string(hook) + " of \"" + c.name() + "\" failed: " + e.what());
  } catch (...) {
    Debug::LogException(std::string(hook) + " of \"" + c.name() + "\" failed");
  }
}

inline void CollectSubtree(GameObject& go, std::vector<GameObject*>& out) {
  out.push_back(&go);
  for (Transform* child : go.transform()->children()) CollectSubtree(*child->gameObject(), out);
}

}  // namespace engine::detail
