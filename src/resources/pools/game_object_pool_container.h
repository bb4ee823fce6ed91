// Keeps `count` pooled instances of one template as children of its object, named and announced
// to `onPoolRefresh`. Main thread only; does nothing while the Lua game is not running.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "services/queue/callback.h"

namespace qv {

class PoolGameObject;

class GameObjectPoolContainer : public engine::Behaviour {
 public:
  // Gets the template name without folder and extension, and the 0-based index. A callback with
  // an identity, so that scripts can add and remove theirs.
  using PoolRefreshCallback = Callback<void(const std::string&, int)>;

  // Fills the container with `count` instances of `prefabName`; objName "0" keeps `poolObjectName`.
  void RefreshPoolContainer(const std::string& prefabName, int count, const std::string& objName);
  // Returns every instance to the pool, the last first.
  void ReleasePoolContainer();
  // Forgets an instance of this container (called when the pool takes it back).
  void RomovePoolObject(PoolGameObject* poolObject);
  void OnPoolRefresh(const std::string& prefabName, int index);

  std::string prefabName;
  int32_t count = 1;
  std::string poolObjectName;
  bool forceNameItem = false;
  std::vector<engine::Ref<PoolGameObject>> poolObjectList;
  PoolRefreshCallback onPoolRefresh;

  void OnEnable() override;
  void OnDestroy() override { onPoolRefresh = nullptr; }

 private:
  std::string ItemName(const std::string& prefabName, int index) const;
  void ReleaseInstances();
};

}  // namespace qv
