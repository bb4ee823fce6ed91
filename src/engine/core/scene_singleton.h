// The instance slot of a service component: the live instance, else the first one found in the
// loaded scenes, else a new scene object named after the service. The slot is a module of the
// current engine and holds a Ref, so an instance never outlives the engine that owns its object
// and a new engine starts with empty slots. Main thread only.
#pragma once

#include <string>

#include "engine/core/engine.h"

namespace engine {

template <class T>
class SceneSingleton {
 public:
  // Live instance, else found, else created on an object named `name`.
  static T* Get(const std::string& name) {
    Ref<T>& slot = Slot(Engine::Current());
    if (T* t = slot.get()) return t;
    T* t = FindOrCreateComponent<T>(name);
    slot = t;
    return t;
  }
  // The live instance or null; never creates one (nor a slot when no engine runs).
  static T* Live() {
    Engine* e = Engine::TryCurrent();
    return e != nullptr ? Slot(*e).get() : nullptr;
  }
  static void Set(T* instance) { Slot(Engine::Current()) = instance; }
  // Forgets `instance` when it is the one held.
  static void Release(T* instance) {
    Ref<T>& slot = Slot(Engine::Current());
    if (slot.get() == instance) slot.reset();
  }
  // Destroys the instance's object at once and forgets it.
  static void DestroyInstance() {
    Ref<T>& slot = Slot(Engine::Current());
    if (T* t = slot.get()) DestroyImmediate(t->gameObject());
    slot.reset();
  }

 private:
  struct Holder {
    explicit Holder(Engine&) {}
    Ref<T> instance;
  };
  static Ref<T>& Slot(Engine& e) { return e.Module<Holder>().instance; }
};

}  // namespace engine
