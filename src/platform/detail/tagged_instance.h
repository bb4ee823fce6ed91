// The instance look-up of the platform's scene-object singletons: the live component, else the
// one on the object tagged `name` (added there when missing), else a new object of that name
// and tag carrying it. Main thread only.
#pragma once

#include "engine/core/engine.h"
#include "engine/core/scene_singleton.h"

namespace qv::platform_detail {

// `keep` marks the object to survive scene loads.
template <class T>
T* TaggedInstance(const char* name, bool keep) {
  if (T* live = engine::SceneSingleton<T>::Live()) return live;
  engine::Engine& e = engine::Engine::Current();
  engine::GameObject* host = e.FindWithTag(name);
  if (host == nullptr) {
    host = e.CreateGameObject(name);
    host->set_tag(name);
  }
  if (keep) e.DontDestroyOnLoad(host);
  T* instance = host->GetOrAddComponent<T>();
  engine::SceneSingleton<T>::Set(instance);
  return instance;
}

}  // namespace qv::platform_detail
