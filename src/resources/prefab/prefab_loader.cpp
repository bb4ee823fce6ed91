/*
 * Puts one instance under the component's own object and remembers it, so that later loads place
 * the same instance again while it lives. A load asks MakeInstance only when none is held,
 * attaches and names the result, clears the template and then tells the listener. Awake runs such
 * a load by itself for one load type, and the pool hook is kept per engine.
 */
#include "resources/prefab/prefab_loader.h"

#include <exception>
#include <stdexcept>

#include "engine/core/engine.h"
#include "services/game_state/game_state.h"
#include "services/logging/qv_debug.h"
#include "services/perf/game_perf.h"

namespace qv {

namespace {

struct PoolHook {
  explicit PoolHook(engine::Engine&) {}
  PrefabLoader::PoolLoader loader;
};

}  // namespace

PrefabLoader::PoolLoader& PrefabLoader::GamePoolLoader() { return engine::Engine::Current().Module<PoolHook>().loader; }

void PrefabLoader::Awake() {
  if (!GameState::Current().GameRunning || loadType != PrefabLoadType::PLT_AUTOLOAD) return;
  // A failed automatic load must not stop the creation of the scene around it.
  try {
    LoadPrefab();
  } catch (const std::exception& e) {
    QVDebug::LogError(e.what(), "PrefabLoader");
  }
}

engine::GameObject* PrefabLoader::MakeInstance() {
  const PoolLoader& poolLoader = GamePoolLoader();
  // The pool is used only when a hook and a path are both present; otherwise a PLT_POOLLOAD loader
  // falls back to instantiating the template.
  if (loadType == PrefabLoadType::PLT_POOLLOAD && poolLoader && !_prefabPath.empty()) {
    engine::GameObject* pooled = poolLoader(_prefabPath);
    if (pooled == nullptr) throw std::runtime_error("PrefabLoader: the pool loader gave no object for " + _prefabPath);
    return pooled;
  }
  engine::GameObject* made = engine::Engine::Current().Instantiate(*prefab);
  if (made == nullptr) throw std::runtime_error("PrefabLoader: template " + prefab->name() + " gave no object");
  return made;
}

engine::GameObject* PrefabLoader::LoadPrefab() {
  if (!prefab) return nullptr;
  GamePerfScope probe("LP_" + prefab->name());
  engine::GameObject* instance = _runningPrefab.get();
  if (instance == nullptr) {
    instance = MakeInstance();
    _runningPrefab = instance;
  }
  // Not keeping the world placement keeps the local rotation and scale the instance came with.
  instance->transform()->SetParent(transform(), /*worldPositionStays=*/false);
  // SetParent kept the local position as well, so the offset has to be zeroed after it.
  instance->transform()->localPosition = engine::Vector3{};
  if (!objName.empty()) instance->set_name(objName);
  // Cleared before the listener runs, so a template that the listener sets for the next load is
  // not wiped.
  prefab = nullptr;
  if (_onPrefabLoad) _onPrefabLoad(instance->name());
  return instance;
}

void PrefabLoader::SetRunningActive(bool isActive) {
  if (engine::GameObject* instance = _runningPrefab.get()) instance->SetActive(isActive);
}

}  // namespace qv
