/*
 * Keeps the engine's list of enabled raycasters and finds the outermost enabled raycaster above
 * each one. The root is cached until this raycaster is enabled, disabled or moved in the
 * hierarchy.
 */
#include "engine/ui/eventsystem/base_raycaster.h"

#include <algorithm>

#include "engine/core/engine.h"

namespace engine {

namespace {

// The enabled raycasters of one engine.
struct RaycasterList {
  explicit RaycasterList(Engine&) {}
  std::vector<BaseRaycaster*> raycasters;
};

RaycasterList& List() { return Engine::Current().Module<RaycasterList>(); }

}  // namespace

const std::vector<BaseRaycaster*>& BaseRaycaster::allRaycasters() { return List().raycasters; }

void BaseRaycaster::OnEnable() {
  auto& list = List().raycasters;
  if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
  root_cached_ = false;
}

void BaseRaycaster::OnDisable() {
  std::erase(List().raycasters, this);
  root_cached_ = false;
}

BaseRaycaster* BaseRaycaster::rootRaycaster() {
  // A cached root that was destroyed reads as null through its Ref and is looked up again.
  if (!root_cached_ || !root_) {
    root_ = this;
    // The walk goes on to the top, so the last match, the outermost, wins.
    for (Transform* t = transform()->parent(); t != nullptr; t = t->parent())
      if (auto* r = t->gameObject()->GetComponent<BaseRaycaster>(); r != nullptr && r->isActiveAndEnabled()) root_ = r;
    root_cached_ = true;
  }
  return root_.get();
}

}  // namespace engine
