/*
 * Hides scene objects without hiding borrowed instances along with them: deactivation first has
 * the containers hand their instances back, then switches the object off.
 */
#include "resources/pools/game_object_pool_activer.h"

#include <vector>

#include "resources/pools/game_object_pool_container.h"
#include "services/game_state/game_state.h"

namespace qv {

void GameObjectPoolActiver::ReleasePoolChildren(engine::GameObject* obj) {
  if (!GameState::Current().GameRunning || obj == nullptr) return;
  std::vector<GameObjectPoolContainer*> containers;
  obj->GetComponentsInChildren(containers, /*includeInactive=*/true);
  // Collected first: releasing moves instances, and with them their own containers, away.
  std::vector<engine::Ref<GameObjectPoolContainer>> live(containers.begin(), containers.end());
  // A container inside a released instance is still in this list, so it returns its own instances
  // too; one destroyed meanwhile tests false and is skipped.
  for (const auto& container : live)
    if (container) container->ReleasePoolContainer();
}

void GameObjectPoolActiver::SetActive(engine::GameObject* obj, bool active) {
  if (obj == nullptr) return;
  if (!active) ReleasePoolChildren(obj);
  obj->SetActive(active);
}

}  // namespace qv
