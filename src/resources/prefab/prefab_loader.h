// A placeholder component that puts one instance of another template under its own object, at
// the local origin, keeping the instance's own local rotation and scale. The instance is made
// from the template or, for PLT_POOLLOAD, taken from the pool hook that scripts set. A loader of
// type PLT_AUTOLOAD loads by itself when it is created while the Lua game runs. Each load is
// timed with the probe "LP_" + the template's name. Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/component.h"
#include "engine/core/gameobject.h"
#include "engine/core/object.h"
#include "engine/core/template.h"
#include "services/queue/callback.h"

namespace qv {

enum class PrefabLoadType : int32_t {
  PLT_BUILDIN = 0,
  PLT_AUTOLOAD = 1,
  PLT_MANUALLOAD = 2,
  PLT_POOLLOAD = 3,
};

class PrefabLoader : public engine::Behaviour {
 public:
  // Gives the scene object to use for a template path.
  using PoolLoader = Callback<engine::GameObject*(const std::string&)>;
  // Told the instance's name after each load.
  using LoadListener = Callback<void(const std::string&)>;

  // The pool hook that scripts set, shared by every loader of the current engine (state of the
  // engine: it holds a script function of that engine's Lua state).
  static PoolLoader& GamePoolLoader();

  // The template to instantiate; cleared by a load.
  engine::Ref<engine::Template> prefab;
  // The name given to the instance when not empty.
  std::string objName;
  PrefabLoadType loadType = PrefabLoadType::PLT_MANUALLOAD;
  // The path handed to the pool hook.
  std::string _prefabPath;

  // Places the instance under this object and announces it; null when there is no template to
  // load (after a load, until a new one is set). An instance made earlier is placed again
  // instead of a new one. Fails (std::runtime_error) when no instance can be had, for example
  // when the pool hook gives none; the template stays set then and no listener is called.
  engine::GameObject* LoadPrefab();
  void Load() { LoadPrefab(); }
  // Sets the listener; an empty callback clears it.
  void SetPrefabLoadListener(LoadListener listener) { _onPrefabLoad = std::move(listener); }
  // Activates or deactivates the instance; nothing before a load.
  void SetRunningActive(bool isActive);
  engine::GameObject* GetRunningPrefab() const { return _runningPrefab.get(); }

  void Awake() override;
  void OnDestroy() override { _onPrefabLoad = nullptr; }

 private:
  engine::GameObject* MakeInstance();

  engine::Ref<engine::GameObject> _runningPrefab;
  LoadListener _onPrefabLoad;
};

}  // namespace qv
