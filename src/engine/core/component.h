// Components: the pieces of behaviour attached to scene objects.
//
// Lifecycle, in this order for every component: Awake (when it is created on an object that is
// active in the hierarchy, else on the object's first activation), OnEnable, Start (before its
// first Update), Update and LateUpdate each frame, OnDisable, OnDestroy (only when Awake ran).
// Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace engine {

class GameObject;
class Transform;
class Collider;
class Collider2D;

// What the engine hands to collision callbacks.
struct Collision {
  Ref<GameObject> other;
  Vector3 relativeVelocity;
};
struct Collision2D {
  Ref<GameObject> other;
  Vector2 relativeVelocity;
};

class Component : public Object {
 public:
  GameObject* gameObject() const { return game_object_; }
  Transform* transform() const;
  const std::string& tag() const;
  template <class T>
  T* GetComponent() const;

  // Lifecycle hooks.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

  // Application events, delivered to every component of every loaded scene.
  virtual void OnApplicationFocus(bool /*focus*/) {}
  virtual void OnApplicationPause(bool /*pause*/) {}
  virtual void OnApplicationQuit() {}

  // Visibility and physics events (raised by the renderer and physics, or by tests).
  virtual void OnBecameVisible() {}
  virtual void OnBecameInvisible() {}
  virtual void OnCollisionEnter(const Collision&) {}
  virtual void OnCollisionExit(const Collision&) {}
  virtual void OnCollisionEnter2D(const Collision2D&) {}
  virtual void OnCollisionExit2D(const Collision2D&) {}
  virtual void OnTriggerEnter(Collider&) {}
  virtual void OnTriggerExit(Collider&) {}
  virtual void OnTriggerEnter2D(Collider2D&) {}
  virtual void OnTriggerExit2D(Collider2D&) {}

  // Hierarchy notifications, delivered to the components of active objects: the object (or an
  // ancestor) is about to get or just got another parent; a child of the object was added,
  // removed or moved to another sibling place.
  virtual void OnBeforeTransformParentChanged() {}
  virtual void OnTransformParentChanged() {}
  virtual void OnTransformChildrenChanged() {}

  // Components that are no Behaviour count as always enabled.
  bool enabled() const { return enabled_; }

 protected:
  Component() = default;

 private:
  friend class GameObject;
  friend class Engine;
  friend class Behaviour;
  enum Hook : uint8_t { kUpdate = 1, kLateUpdate = 2 };

  GameObject* game_object_ = nullptr;
  uint8_t hooks_ = 0;
  bool enabled_ = true;
  bool awoken_ = false;
  bool enable_delivered_ = false;
  bool started_ = false;
  bool start_queued_ = false;
  bool destroy_queued_ = false;
  int update_slot_ = -1;
  int late_update_slot_ = -1;
};

// A component that can be switched on and off and runs routines.
class Behaviour : public Component {
 public:
  void set_enabled(bool on);
  bool isActiveAndEnabled() const;

  // Starts a routine on this behaviour (see routine.h). Starting on an object that is not
  // active in the hierarchy logs a warning and runs nothing.
  Routine StartCoroutine(Routine routine);
  void StopCoroutine(const Routine& routine) { Scheduler::Stop(routine); }
  // Stops every routine running on this behaviour.
  void StopAllCoroutines() { ++routine_epoch_; }

  uint32_t routine_epoch() const { return routine_epoch_; }

 private:
  friend class Engine;
  uint32_t routine_epoch_ = 0;
};

// Marker components for the physics events.
class Collider : public Component {};
class Collider2D : public Component {};

}  // namespace engine
