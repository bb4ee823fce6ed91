// The pool service: per template name a pool of instances of the template at
// `prefabFolder` + name + ".prefab", loaded through the resource loader on first forced request.
// Free instances wait, hidden, under the service's inactive object "GameObjectPool", which is
// kept across scene loads. Nothing is pooled while the Lua game is not running. Main thread only.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/gameobject.h"
#include "resources/pools/pool_game_object.h"
#include "resources/pools/qv_pool.h"

namespace qv {

class GameObjectPool : public engine::Behaviour {
 public:
  using ResetListener = std::function<void(PoolGameObject*)>;

  // The live service, else the first found in the scene, else a new one; its object is inactive.
  static GameObjectPool* INSTANCE();
  // Destroys the service's object at once, with every pooled instance.
  static void Destroy();
  static void ReleaseObject(engine::GameObject* obj);
  static void ReleaseAll(const std::string& prefabName);
  // Clears every pool for an empty name, else the pool of exactly that name.
  static void Clear(const std::string& prefabName);

  // An instance of the template, or null when the game is not running, when the template has no
  // pool yet and `forceAdd` is false, or when the template cannot be loaded. The instance is
  // neither moved nor activated.
  PoolGameObject* Request(const std::string& prefabName, bool forceAdd = false);
  // Requests `count` instances and releases them again; false (and an error logged) when one fails.
  bool PreRequest(const std::string& prefabName, int count);
  // Returns a pooled object to its pool; nothing for objects that are not busy in a pool.
  void Release(engine::GameObject* obj);
  void ReleasePoolAll(const std::string& prefabName);
  void ReleaseAll();
  void ClearAll();
  void ClearPool(const std::string& prefabName);
  QVPool<PoolGameObject>* GetPool(const std::string& prefabName);
  // Files a callback run on each instance of that (short) template name when it is handed out.
  void RegisterResetListener(const std::string& prefabName, ResetListener listener);
  void ResetPoolGameObject(PoolGameObject* poolObj);
  bool IsSamePrefab(const PoolGameObject* poolObj, const std::string& checkPrefabName) const;
  void Initialize() {}

  // The name without any `prefabFolder` and ".prefab".
  std::string NormalizeName(std::string_view name) const;

  std::string prefabFolder = "ui/other/prefabs/";

  void Awake() override;
  void OnDestroy() override;

 private:
  PoolGameObject* CreateInstance(const std::string& name);
  void OnFreeInstance(const std::string& name, PoolGameObject* instance);

  std::map<std::string, std::unique_ptr<QVPool<PoolGameObject>>> _poolMap;
  std::map<std::string, engine::Ref<engine::GameObject>> _poolTransformMap;
  std::map<std::string, ResetListener> _resetActionMap;
};

}  // namespace qv
