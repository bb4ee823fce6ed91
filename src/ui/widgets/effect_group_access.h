// How the button decorators reach the effect group of a subtree (its grey and glow switches).
// The group is a component of the mesh effects, which install this access when they are set up;
// until then no object has a group and the decorators leave the look alone. Installed once at
// start-up, read on the main thread.
#pragma once

#include <functional>

#include "engine/core/component.h"
#include "engine/core/gameobject.h"

namespace qv {

struct EffectGroupAccess {
  // The group on the object, or null.
  std::function<engine::Behaviour*(engine::GameObject&)> find;
  // Adds a group to the object.
  std::function<engine::Behaviour*(engine::GameObject&)> add;
  std::function<void(engine::Behaviour&, bool)> setGrey;
  std::function<void(engine::Behaviour&, bool)> setGlow;

  bool installed() const { return find && add && setGrey && setGlow; }
  engine::Behaviour* Find(engine::GameObject& go) const { return installed() ? find(go) : nullptr; }
  // The group on the object, added when it has none (null while no access is installed).
  engine::Behaviour* FindOrAdd(engine::GameObject& go) const {
    if (!installed()) return nullptr;
    engine::Behaviour* group = find(go);
    return group != nullptr ? group : add(go);
  }

  // The access in use (empty until installed).
  static EffectGroupAccess& current();
};

}  // namespace qv
