/*
 * Loads pool components from scene JSON instead of adding them in code, and checks that they find
 * each other. The fixture registers the types, packages one template and marks the game as running
 * before a scene is loaded. From there the scene's pool becomes the shared instance, the container
 * fills itself from its fields, and the activer on the page gives everything back.
 */
#include "resources/pools/register_types.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/reflection.h"
#include "resources/loader/loader_fixture.h"
#include "resources/pools/game_object_pool.h"
#include "resources/pools/game_object_pool_activer.h"
#include "resources/pools/game_object_pool_container.h"
#include "services/game_state/game_state.h"

namespace qv {
namespace {

class PoolSceneTest : public qvtest::LoaderTest {
 protected:
  PoolSceneTest() {
    // Has to precede any scene load, because scenes name their components by registered type name.
    RegisterPoolTypes();
    Package(ui_);
    EXPECT_TRUE(LoadFromPackage(ui_).ok);
    qv::GameState::Current().GameRunning = true;
  }

  // Takes the JSON array of root objects and wraps it into a whole scene document.
  void LoadScene(const std::string& objects) {
    engine_->LoadSceneFromJson("Page", R"({"objects": )" + objects + "}", engine::LoadSceneMode::Additive);
  }

  // Packaged under cells/, the folder that the scene pool's prefabFolder field names.
  const qvtest::TestBundle ui_ = MakeBundle("ui", {{"Assets/Game/cells/hero_cell.prefab", R"({"name": "HeroCell"})"}});
};

TEST_F(PoolSceneTest, EveryPoolComponentCanBeNamedByScenes) {
  for (const char* type :
       {"QVPoolItem", "PoolGameObject", "GameObjectPool", "GameObjectPoolContainer", "GameObjectPoolActiver"})
    EXPECT_NE(engine::TypeRegistry::Find(type), nullptr) << type;
}

TEST_F(PoolSceneTest, SceneContainerFillsItselfFromTheScenePool) {
  LoadScene(R"([
      {"name": "Pool", "components": [{"type": "GameObjectPool", "fields": {"prefabFolder": "cells/"}}]},
      {"name": "page", "components": [{"type": "GameObjectPoolActiver"}], "children": [
        {"name": "list", "components": [{"type": "GameObjectPoolContainer", "fields":
          {"prefabName": "cells/hero_cell.prefab", "count": 2, "poolObjectName": "hero", "forceNameItem": true}}]}]}])");
  // INSTANCE() must return the component the scene brought along; the object name "Pool" and the
  // folder field prove it is that one.
  GameObjectPool* pool = GameObjectPool::INSTANCE();
  EXPECT_EQ(pool->gameObject()->name(), "Pool");
  EXPECT_EQ(pool->prefabFolder, "cells/");
  EXPECT_FALSE(pool->gameObject()->activeSelf()) << "free instances are hidden under the pool";

  engine::GameObject* list = engine::GameObject::Find("list");
  ASSERT_NE(list, nullptr);
  auto* container = list->GetComponent<GameObjectPoolContainer>();
  ASSERT_EQ(container->poolObjectList.size(), 2u);
  // Names are poolObjectName plus a number counted from one, while child indices start at zero:
  // child 0 is hero_1.
  EXPECT_EQ(list->transform()->GetChild(0)->gameObject()->name(), "hero_1");
  EXPECT_EQ(list->transform()->GetChild(1)->gameObject()->name(), "hero_2");
  EXPECT_EQ(pool->GetPool("hero_cell")->busyCount(), 2);

  engine::GameObject::Find("page")->GetComponent<GameObjectPoolActiver>()->SetActive(false);
  EXPECT_EQ(pool->GetPool("hero_cell")->busyCount(), 0);
  EXPECT_EQ(list->transform()->childCount(), 0);
}

}  // namespace
}  // namespace qv
