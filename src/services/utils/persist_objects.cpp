/*
 * Keeps one object per key in a map held by an engine module. Lookups go through Live, which also
 * drops entries whose object is gone. PersistObject ties this to an object's life: Awake registers
 * it by force, OnDestroy takes its entry out again. Entries are therefore erased before an object
 * is destroyed, as destruction can call back into the registry.
 */
#include "services/utils/persist_objects.h"

#include <unordered_map>

#include "engine/core/engine.h"

namespace qv {

namespace {

struct PersistRegistry {
  explicit PersistRegistry(engine::Engine&) {}
  std::unordered_map<std::string, engine::Ref<engine::GameObject>> persistMap;
};

std::unordered_map<std::string, engine::Ref<engine::GameObject>>& Map() {
  return engine::Engine::Current().Module<PersistRegistry>().persistMap;
}

// The live object registered under `key`; an entry whose object is gone is dropped.
engine::GameObject* Live(const std::string& key) {
  auto& map = Map();
  auto it = map.find(key);
  if (it == map.end()) return nullptr;
  if (engine::GameObject* go = it->second.get()) return go;
  map.erase(it);
  return nullptr;
}

}  // namespace

engine::GameObject* PersistObjects::AddPersist(const std::string& key, engine::GameObject* obj, bool forceAdd) {
  engine::GameObject* registered = Live(key);
  // With a null object the call is a plain lookup; the same object again is left untouched.
  if (obj == nullptr || obj == registered) return registered;
  if (registered != nullptr && !forceAdd) {
    engine::DestroyImmediate(obj);
    return registered;
  }
  if (registered != nullptr) {
    Map().erase(key);  // first, so the old object's own removal finds nothing of its own
    engine::DestroyImmediate(registered);
  }
  obj->set_name(key);
  engine::DontDestroyOnLoad(obj);
  Map()[key] = obj;
  return obj;
}

void PersistObjects::RemovePersist(const std::string& key) {
  // The pointer is fetched before the erase, because afterwards the map no longer leads to the
  // object.
  engine::GameObject* registered = Live(key);
  Map().erase(key);
  if (registered != nullptr) engine::DestroyImmediate(registered);
}

void PersistObjects::RemovePersist(const std::string& key, engine::GameObject* dstObj, bool needDestroy) {
  engine::GameObject* registered = Live(key);
  // A replaced copy that is destroyed late finds another object under its key and must not
  // unregister it.
  if (registered == nullptr || registered != dstObj) return;
  Map().erase(key);
  if (needDestroy) engine::DestroyImmediate(registered);
}

bool PersistObjects::IsPersistKeyExist(const std::string& key) { return Live(key) != nullptr; }

engine::GameObject* PersistObjects::GetPersist(const std::string& key) { return Live(key); }

const std::string& PersistObject::key() {
  // Remembering the name keeps the key stable, so a later rename of the object cannot make
  // OnDestroy look under a different key.
  if (_key.empty()) _key = gameObject()->name();
  return _key;
}

void PersistObject::Awake() { PersistObjects::AddPersist(key(), gameObject(), true); }

// False because the object is already being destroyed here.
void PersistObject::OnDestroy() { PersistObjects::RemovePersist(key(), gameObject(), false); }

}  // namespace qv
