/*
 * Reuses the engine's live runner or builds and registers one, then starts the routine on it.
 * Registration comes before StartCoroutine because the routine runs to its first wait there, and a
 * nested Run must find this same runner.
 */
#include "services/dispatch/coroutine_runner.h"

#include "engine/core/engine.h"
#include "engine/core/scene_singleton.h"

namespace qv {

CoroutineRunner* CoroutineRunner::Live() { return engine::SceneSingleton<CoroutineRunner>::Live(); }

engine::Routine CoroutineRunner::Run(engine::Routine routine) {
  CoroutineRunner* runner = Live();
  if (runner == nullptr) {
    engine::Engine& engine = engine::Engine::Current();
    engine::GameObject* object = engine.CreateGameObject("CoroutineRunner");
    runner = object->AddComponent<CoroutineRunner>();
    engine.DontDestroyOnLoad(object);
    engine::SceneSingleton<CoroutineRunner>::Set(runner);
  }
  return runner->StartCoroutine(std::move(routine));
}

}  // namespace qv
