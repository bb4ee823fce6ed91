/*
 * Hands out scene objects by template name and takes them back for reuse. A request reduces the
 * name to its short form, finds or builds the pool for it, and gets a free instance or one made
 * from the template. A release finds the pool through the name stored on the instance. The pool's
 * listeners do the scene work on the way: events, reset callbacks, reparenting and destruction.
 * Pools, holder objects and reset callbacks are all keyed by the short name.
 */
#include "resources/pools/game_object_pool.h"

#include <vector>

#include "engine/core/engine.h"
#include "engine/core/scene_singleton.h"
#include "engine/core/template.h"
#include "resources/game_res_loader.h"
#include "resources/pools/game_object_pool_container.h"
#include "services/game_state/game_state.h"
#include "services/logging/qv_debug.h"

namespace qv {
namespace {

void RemoveAll(std::string& text, std::string_view part) {
  // An empty part matches at every position and erases nothing, so the loop below would never end;
  // `prefabFolder` may be empty.
  if (part.empty()) return;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at)) text.erase(at, part.size());
}

}  // namespace

GameObjectPool* GameObjectPool::INSTANCE() {
  if (GameObjectPool* live = engine::SceneSingleton<GameObjectPool>::Live()) return live;
  GameObjectPool* pool = engine::SceneSingleton<GameObjectPool>::Get("GameObjectPool");
  pool->gameObject()->SetActive(false);
  engine::DontDestroyOnLoad(pool->gameObject());
  return pool;
}

void GameObjectPool::Destroy() { engine::SceneSingleton<GameObjectPool>::DestroyInstance(); }

// Works on a live service only, so that letting go of an object does not create a pool service
// that holds nothing.
void GameObjectPool::ReleaseObject(engine::GameObject* obj) {
  if (GameObjectPool* live = engine::SceneSingleton<GameObjectPool>::Live()) live->Release(obj);
}

void GameObjectPool::ReleaseAll(const std::string& prefabName) {
  if (GameObjectPool* live = engine::SceneSingleton<GameObjectPool>::Live()) live->ReleasePoolAll(prefabName);
}

void GameObjectPool::Clear(const std::string& prefabName) {
  GameObjectPool* live = engine::SceneSingleton<GameObjectPool>::Live();
  if (live == nullptr) return;
  if (prefabName.empty())
    live->ClearAll();
  else
    live->ClearPool(prefabName);
}

void GameObjectPool::Awake() {
  engine::SceneSingleton<GameObjectPool>::Set(this);
  engine::DontDestroyOnLoad(gameObject());
  // Free instances wait under the pool object: it stays hidden also when a scene placed it active.
  gameObject()->SetActive(false);
}

void GameObjectPool::OnDestroy() {
  // Destroys busy instances too, which may have been moved anywhere in the scene and so would not
  // go down with the pool object.
  ClearAll();
  engine::SceneSingleton<GameObjectPool>::Release(this);
}

// With the default folder, "ui/other/prefabs/fx/Coin.prefab" becomes "fx/Coin": further subfolders
// stay part of the key, and a name that is already short comes back unchanged.
std::string GameObjectPool::NormalizeName(std::string_view name) const {
  std::string normalised(name);
  RemoveAll(normalised, prefabFolder);
  RemoveAll(normalised, ".prefab");
  return normalised;
}

PoolGameObject* GameObjectPool::Request(const std::string& prefabName, bool forceAdd) {
  if (!GameState::Current().GameRunning) return nullptr;
  const std::string name = NormalizeName(prefabName);
  auto found = _poolMap.find(name);
  if (found == _poolMap.end()) {
    if (!forceAdd) return nullptr;
    auto pool = std::make_unique<QVPool<PoolGameObject>>();
    pool->SetNewItemListener([this, name] { return CreateInstance(name); })
        .SetBusyItemListener([this](PoolGameObject* instance) {
          instance->FireBusyEvent();
          ResetPoolGameObject(instance);
        })
        .SetFreeItemListener([this, name](PoolGameObject* instance) { OnFreeInstance(name, instance); })
        .SetDestroyItemListener([](PoolGameObject* instance) { engine::Destroy(instance->gameObject()); });
    found = _poolMap.emplace(name, std::move(pool)).first;
  }
  // Checked on each request, before an instance goes out, because OnFreeInstance needs the holder
  // later. Clearing pools leaves holders in this map for reuse; a reference whose object was
  // destroyed tests false and gets a new one.
  engine::Ref<engine::GameObject>& holder = _poolTransformMap[name];
  if (!holder) holder = engine::GameObject::Create(name, transform());
  return found->second->Request();
}

PoolGameObject* GameObjectPool::CreateInstance(const std::string& name) {
  const std::string path = prefabFolder + name + ".prefab";
  const auto* templ = GameResLoader::INSTANCE()->LoadRes<engine::Template>(path);
  if (templ == nullptr) {
    QVDebug::LogError("no template for pooled object " + path, "GameObjectPool");
    return nullptr;
  }
  engine::GameObject* object = engine::Engine::Current().Instantiate(*templ, transform());
  if (object == nullptr) return nullptr;
  PoolGameObject* instance = object->GetOrAddComponent<PoolGameObject>();
  // Release and ResetPoolGameObject look up the pool and the callback by this field, so it has to
  // be the same short name the pool is filed under.
  instance->prefabName = name;
  return instance;
}

void GameObjectPool::OnFreeInstance(const std::string& name, PoolGameObject* instance) {
  auto holder = _poolTransformMap.find(name);
  // Without its holder the instance has nowhere to wait hidden; it stays where it is.
  if (holder == _poolTransformMap.end() || !holder->second) return;
  // The container goes first: it removes an instance only while `poolContainer` still points to
  // it, so clearing that field earlier would leave the instance in its list.
  if (GameObjectPoolContainer* container = instance->poolContainer.get()) container->RomovePoolObject(instance);
  instance->FireFreeEvent();
  instance->transform()->SetParent(holder->second->transform(), /*worldPositionStays=*/false);
  instance->poolContainer = nullptr;
}

bool GameObjectPool::PreRequest(const std::string& prefabName, int count) {
  // Everything is held until the last request is done. Released straight away, an instance would
  // be on top of the free stack for the next request, and a count of 3 on an empty pool would
  // create one instance instead of three.
  std::vector<PoolGameObject*> requested;
  for (int i = 0; i < count; ++i) {
    PoolGameObject* instance = Request(prefabName, true);
    if (instance == nullptr) {
      QVDebug::LogError("PreRequest failed for " + prefabName, "GameObjectPool");
      for (PoolGameObject* taken : requested) Release(taken->gameObject());
      return false;
    }
    requested.push_back(instance);
  }
  for (PoolGameObject* taken : requested) Release(taken->gameObject());
  return true;
}

void GameObjectPool::Release(engine::GameObject* obj) {
  if (obj == nullptr) return;
  PoolGameObject* instance = obj->GetComponent<PoolGameObject>();
  if (instance == nullptr) return;
  if (QVPool<PoolGameObject>* pool = GetPool(instance->prefabName)) pool->Release(instance);
}

void GameObjectPool::ReleasePoolAll(const std::string& prefabName) {
  if (QVPool<PoolGameObject>* pool = GetPool(prefabName)) pool->ReleaseAll();
}

void GameObjectPool::ReleaseAll() {
  for (auto& [name, pool] : _poolMap) pool->ReleaseAll();
}

void GameObjectPool::ClearAll() {
  // Destroying a pool bypasses its free listener: no OnFree event is raised and no container is
  // told. Containers hold weak references, which read as null once the objects are gone.
  for (auto& [name, pool] : _poolMap) pool->Destroy();
  _poolMap.clear();
  _resetActionMap.clear();
}

void GameObjectPool::ClearPool(const std::string& prefabName) {
  if (prefabName.empty()) return ClearAll();
  auto found = _poolMap.find(prefabName);
  if (found != _poolMap.end()) {
    found->second->Destroy();
    _poolMap.erase(found);
  }
  _resetActionMap.erase(prefabName);
}

QVPool<PoolGameObject>* GameObjectPool::GetPool(const std::string& prefabName) {
  auto found = _poolMap.find(prefabName);
  return found == _poolMap.end() ? nullptr : found->second.get();
}

void GameObjectPool::RegisterResetListener(const std::string& prefabName, ResetListener listener) {
  if (listener && !prefabName.empty()) _resetActionMap[prefabName] = std::move(listener);
}

void GameObjectPool::ResetPoolGameObject(PoolGameObject* poolObj) {
  // The busy event fires just before this call, and its listeners may have destroyed the instance.
  if (poolObj == nullptr || poolObj->destroyed()) return;
  auto found = _resetActionMap.find(poolObj->prefabName);
  if (found != _resetActionMap.end()) found->second(poolObj);
}

bool GameObjectPool::IsSamePrefab(const PoolGameObject* poolObj, const std::string& checkPrefabName) const {
  // Only the argument is normalised; the name on the instance was stored in short form when it was
  // created.
  return poolObj != nullptr && NormalizeName(checkPrefabName) == poolObj->prefabName;
}

void PoolGameObject::Release() { GameObjectPool::INSTANCE()->Release(gameObject()); }

}  // namespace qv
