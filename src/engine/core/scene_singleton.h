// The instance slot of a service component: the live instance, else the first one found in the
// loaded scenes, else a new scene object named after the service. The slot holds a Ref, so an
// instance never outlives the engine that owns its object. Main thread only.
#pragma once

#include <string>

#include "engine/core/engine.h"

namespace qv {

template <class T>
class SceneSingleton {
 public:
  // Live instance, else found, else created on an object named `name`.
  static T* Get(const std::string& name) {
    if (T* t = slot_.get()) return t;
    T* t = engine::FindOrCreateComponent<T>(name);
    slot_ = t;
    return t;
  }
  // The live instance or null; never creates one.
  static T* Live() { return slot_.get(); }
  static void Set(T* instance) { slot_ = instance; }
  // Forgets `instance` when it is the one held.
  static void Release(T* instance) {
    if (slot_.get() == instance) slot_.reset();
  }
  // Destroys the instance's object at once and forgets it.
  static void DestroyInstance() {
    if (T* t = slot_.get()) engine::DestroyImmediate(t->gameObject());
    slot_.reset();
  }

 private:
  static inline engine::Ref<T> slot_;
};

}  // namespace qv
