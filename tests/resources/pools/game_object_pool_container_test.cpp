/*
 * Runs a GameObjectPoolContainer through refreshes and releases, then compares its children's
 * names, its instance list and the callbacks it raised. The fixture packages one template, marks
 * the game as running and puts the container on a new object, with a callback that appends to a
 * record the tests read. The last test goes through GameObjectPoolActiver and checks the pool's
 * busy count, which shows that the instances really went back.
 */
#include "resources/pools/game_object_pool_container.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "resources/loader/loader_fixture.h"
#include "resources/pools/game_object_pool.h"
#include "resources/pools/game_object_pool_activer.h"
#include "services/game_state/game_state.h"

namespace qv {
namespace {

class PoolContainerTest : public qvtest::LoaderTest {
 protected:
  PoolContainerTest() {
    Package(ui_);
    EXPECT_TRUE(LoadFromPackage(ui_).ok);
    qv::GameState::Current().GameRunning = true;
    container_ = engine::GameObject::Create("list")->AddComponent<GameObjectPoolContainer>();
    container_->onPoolRefresh = [this](const std::string& name, int index) {
      refreshed_.push_back(name + ":" + std::to_string(index));
    };
  }

  std::vector<std::string> ChildNames() const {
    std::vector<std::string> names;
    for (engine::Transform* child : container_->transform()->children()) names.push_back(child->gameObject()->name());
    return names;
  }

  const qvtest::TestBundle ui_ =
      MakeBundle("ui", {{"Assets/Game/ui/other/prefabs/hero_cell.prefab", R"({"name": "HeroCell"})"}});
  GameObjectPoolContainer* container_ = nullptr;
  std::vector<std::string> refreshed_;
};

TEST_F(PoolContainerTest, NamesInstancesAndReportsShortTemplateNames) {
  // Named "0", the instance gets the last path segment, extension included, while the callback
  // reports the short name hero_cell.
  container_->RefreshPoolContainer("ui/other/prefabs/hero_cell.prefab", 1, "0");
  EXPECT_EQ(ChildNames(), (std::vector<std::string>{"hero_cell.prefab"}));

  // Growing from one instance to two reports both places again, so index 0 appears twice in the
  // record: once from the first refresh and once from this one.
  container_->RefreshPoolContainer("hero_cell", 2, "cell");
  EXPECT_EQ(ChildNames(), (std::vector<std::string>{"cell_1", "cell_2"}));
  EXPECT_EQ(refreshed_, (std::vector<std::string>{"hero_cell:0", "hero_cell:0", "hero_cell:1"}));

  refreshed_.clear();
  container_->RefreshPoolContainer("hero_cell", 2, "0");  // as on enabling: nothing
  EXPECT_TRUE(refreshed_.empty());
  container_->RefreshPoolContainer("hero_cell", 2, "row");  // renames in place
  EXPECT_EQ(ChildNames(), (std::vector<std::string>{"row_1", "row_2"}));
  EXPECT_EQ(refreshed_, (std::vector<std::string>{"hero_cell:0", "hero_cell:1"}));
}

TEST_F(PoolContainerTest, ReleasedInstancesComeBackInOrderAndLeaveTheList) {
  container_->forceNameItem = true;
  container_->RefreshPoolContainer("hero_cell", 3, "0");
  EXPECT_EQ(ChildNames(), (std::vector<std::string>{"item_1", "item_2", "item_3"}));
  // Copied out first, because a release shrinks poolObjectList while the test still needs the
  // second instance.
  std::vector<PoolGameObject*> first;
  for (const auto& ref : container_->poolObjectList) first.push_back(ref.get());

  // Released through the pool, not the container: the instance must still leave the container's
  // list (3 to 2) and lose its back reference.
  GameObjectPool::ReleaseObject(first[1]->gameObject());
  EXPECT_EQ(container_->poolObjectList.size(), 2u);
  EXPECT_FALSE(first[1]->poolContainer);

  container_->ReleasePoolContainer();
  EXPECT_TRUE(container_->poolObjectList.empty());
  EXPECT_TRUE(ChildNames().empty());
}

TEST_F(PoolContainerTest, ActiverReleasesContainersBelowBeforeHiding) {
  engine::GameObject* page = engine::GameObject::Create("page");
  engine::GameObject* hidden = engine::GameObject::Create("hidden", page->transform());
  // The container ends up as page > hidden > list with the middle object inactive, so the activer
  // has to find containers below inactive objects too.
  container_->transform()->SetParent(hidden->transform());
  container_->RefreshPoolContainer("hero_cell", 2, "0");
  hidden->SetActive(false);

  GameObjectPoolActiver::SetActive(page, false);
  EXPECT_TRUE(container_->poolObjectList.empty());
  EXPECT_FALSE(page->activeSelf());
  EXPECT_EQ(GameObjectPool::INSTANCE()->GetPool("hero_cell")->busyCount(), 0);
}

}  // namespace
}  // namespace qv
