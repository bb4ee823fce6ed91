/*
 * Fills an object with pooled instances and gives them back. A refresh either keeps the present
 * set, renaming it if needed, or releases it and requests a new one, parenting, naming and
 * announcing each instance in turn. The back-reference set on each instance lets the pool tell
 * this container when it takes one back, whoever released it.
 */
#include "resources/pools/game_object_pool_container.h"

#include <fmt/format.h>

#include <filesystem>

#include "engine/core/gameobject.h"
#include "resources/pools/game_object_pool.h"
#include "services/game_state/game_state.h"
#include "services/perf/game_perf.h"

namespace qv {

void GameObjectPoolContainer::OnEnable() {
  if (GameState::Current().GameRunning) RefreshPoolContainer(prefabName, count, "0");
}

std::string GameObjectPoolContainer::ItemName(const std::string& templateName, int index) const {
  // For "fx/Coin" and no object name, a single instance is called "Coin", while three are called
  // "item_1" to "item_3"; with the object name "slot" they are "slot" and "slot_1" to "slot_3".
  if (count == 1 && !forceNameItem)
    return poolObjectName.empty() ? std::filesystem::path(templateName).filename().string() : poolObjectName;
  return poolObjectName.empty() ? fmt::format("item_{0}", index + 1)
                                : fmt::format("{0}_{1}", poolObjectName, index + 1);
}

void GameObjectPoolContainer::ReleaseInstances() {
  // Copied first: releasing makes the pool call back into RomovePoolObject.
  const std::vector<engine::Ref<PoolGameObject>> instances = poolObjectList;
  // The pool's free list is a stack, so going backwards keeps the order: A, B, C are released as
  // C, B, A, and the next request gets A again.
  for (auto it = instances.rbegin(); it != instances.rend(); ++it)
    if (PoolGameObject* instance = it->get()) GameObjectPool::INSTANCE()->Release(instance->gameObject());
  poolObjectList.clear();
}

void GameObjectPoolContainer::RefreshPoolContainer(const std::string& templateName, int newCount,
                                                   const std::string& objName) {
  if (templateName.empty()) return;
  count = newCount;
  GameObjectPool* pool = GameObjectPool::INSTANCE();
  // The count test also guards front(), which must not be called on an empty list. A destroyed
  // first instance does not match any template and leads to a full refill.
  if (count > 0 && static_cast<int>(poolObjectList.size()) == count &&
      pool->IsSamePrefab(poolObjectList.front().get(), templateName)) {
    if (objName == "0" || objName == poolObjectName) return;
    poolObjectName = objName;
    for (int i = 0; i < count; ++i) {
      if (PoolGameObject* instance = poolObjectList[i].get())
        instance->gameObject()->set_name(ItemName(templateName, i));
      OnPoolRefresh(templateName, i);
    }
    return;
  }
  ReleaseInstances();
  for (int i = 0; i < count; ++i) {
    PoolGameObject* instance = nullptr;
    {
      GamePerfScope probe("GOPC_Requset_" + templateName);
      instance = pool->Request(templateName, true);
    }
    if (objName != "0") poolObjectName = objName;
    // A failed request leaves the list shorter than `count`: with 2 of 3 listed, the next refresh
    // sees the sizes differ and refills the container.
    if (instance == nullptr) continue;
    instance->gameObject()->set_name(ItemName(templateName, i));
    {
      GamePerfScope probe("GOPC_SetParent_" + templateName);
      instance->transform()->SetParent(transform(), /*worldPositionStays=*/false);
      instance->poolContainer = this;
      try {
        OnPoolRefresh(templateName, i);
      } catch (...) {
        // The instance is ours already: keep it listed so that a later release returns it.
        poolObjectList.emplace_back(instance);
        throw;
      }
    }
    poolObjectList.emplace_back(instance);
  }
}

void GameObjectPoolContainer::ReleasePoolContainer() {
  if (GameState::Current().GameRunning && !poolObjectList.empty()) ReleaseInstances();
}

void GameObjectPoolContainer::RomovePoolObject(PoolGameObject* poolObject) {
  if (poolObject == nullptr || poolObject->poolContainer.get() != this) return;
  for (auto it = poolObjectList.rbegin(); it != poolObjectList.rend(); ++it) {
    if (it->get() == poolObject) {
      // The base of a reverse iterator lies one element further on, so it is advanced first to
      // make the base point at the match itself.
      poolObjectList.erase(std::next(it).base());
      return;
    }
  }
}

void GameObjectPoolContainer::OnPoolRefresh(const std::string& templateName, int index) {
  if (onPoolRefresh) onPoolRefresh(std::filesystem::path(templateName).stem().string(), index);
}

}  // namespace qv
