// The registry of scene objects kept across scene loads, by key. A second copy of a persistent
// object (its scene loaded again) replaces or yields to the first as the caller asks. The
// registry belongs to the current engine; an object destroyed by other means frees its key.
// Main thread only.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/gameobject.h"

namespace qv {

class PersistObjects {
 public:
  // Null `obj`: the object registered under `key`, or null. A free key, or `forceAdd`: the
  // object registered before (if another) is destroyed at once, `obj` is named `key`, kept
  // across scene loads and registered. Otherwise `obj` is destroyed at once and the registered
  // object returned. Registering the object already registered changes nothing.
  static engine::GameObject* AddPersist(const std::string& key, engine::GameObject* obj, bool forceAdd);
  // Unregisters `key` and destroys its object at once.
  static void RemovePersist(const std::string& key);
  // Only when `key` is registered to `dstObj`: unregisters it, destroying the object at once
  // when `needDestroy`.
  static void RemovePersist(const std::string& key, engine::GameObject* dstObj, bool needDestroy);
  static bool IsPersistKeyExist(const std::string& key);
  static engine::GameObject* GetPersist(const std::string& key);
};

// Registers its object under its key when created (replacing an earlier copy) and unregisters
// it when destroyed.
class PersistObject : public engine::Behaviour {
 public:
  // The key set in the editor; empty means the object's name.
  std::string _key;

  // `_key`, or the object's name (then remembered) when it is empty.
  const std::string& key();
  void set_key(std::string key) { _key = std::move(key); }

  void Awake() override;
  void OnDestroy() override;
};

}  // namespace qv
