/*
 * Ties the type names used in scenes and templates to the pool components and lists the fields a
 * document can set. Run-time state such as a container's instance list and callback is not
 * registered.
 */
#include "resources/pools/register_types.h"

#include <nlohmann/json.hpp>

#include "engine/core/reflection.h"
#include "resources/pools/game_object_pool.h"
#include "resources/pools/game_object_pool_activer.h"
#include "resources/pools/game_object_pool_container.h"
#include "resources/pools/pool_game_object.h"
#include "resources/pools/qv_pool_item.h"

namespace qv {

void RegisterPoolTypes() {
  using engine::TypeRegistry;
  TypeRegistry::Register<QVPoolItem>("QVPoolItem");
  // A pooled template carries its designer events; the pool fills in the rest.
  TypeRegistry::Register<PoolGameObject>("PoolGameObject")
      .Custom("_uiEvents", [](PoolGameObject& p, const nlohmann::json& v, engine::RefResolver& refs) {
        // The lookup below is handed on to ReadEntries, which passes it into the resolving of
        // calls. A weak reference lets it answer null once the component is gone, where the plain
        // reference `p` would dangle.
        engine::Ref<PoolGameObject> owner(&p);
        UIEvents::ReadEntries(v, refs, "\"" + p.gameObject()->name() + "\".PoolGameObject._uiEvents",
                              [owner]() { return owner ? &owner->uiEvents() : nullptr; });
      });
  TypeRegistry::Register<GameObjectPool>("GameObjectPool").Field("prefabFolder", &GameObjectPool::prefabFolder);
  TypeRegistry::Register<GameObjectPoolContainer>("GameObjectPoolContainer")
      .Field("prefabName", &GameObjectPoolContainer::prefabName)
      .Field("count", &GameObjectPoolContainer::count)
      .Field("poolObjectName", &GameObjectPoolContainer::poolObjectName)
      .Field("forceNameItem", &GameObjectPoolContainer::forceNameItem);
  TypeRegistry::Register<GameObjectPoolActiver>("GameObjectPoolActiver");
}

}  // namespace qv
