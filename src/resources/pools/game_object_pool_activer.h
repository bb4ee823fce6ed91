// Returns the pooled instances of every container below an object before the object is hidden.
// Main thread only; does nothing while the Lua game is not running.
#pragma once

#include "engine/core/component.h"
#include "engine/core/gameobject.h"

namespace qv {

class GameObjectPoolActiver : public engine::Behaviour {
 public:
  // Releases the containers on `obj` and below it, inactive ones included, in hierarchy order.
  static void ReleasePoolChildren(engine::GameObject* obj);
  // Activates `obj`, or releases its containers' instances and then deactivates it.
  static void SetActive(engine::GameObject* obj, bool active);

  void SetActive(bool active) { SetActive(gameObject(), active); }
  void ReleasePoolChildren() { ReleasePoolChildren(gameObject()); }
};

}  // namespace qv
