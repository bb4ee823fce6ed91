/*
 * Exercises GameObjectPool as the single service that hands out template instances and takes them
 * back. Each test packages one template, marks the game as running and works on the shared
 * INSTANCE(), moving instances between busy and free and watching identity, parents, events and
 * counts. Pools are made per template name on a forced request, so tests pass true the first time
 * they ask for a name.
 */
#include "resources/pools/game_object_pool.h"

#include <gtest/gtest.h>

#include <string>

#include "resources/loader/loader_fixture.h"
#include "services/game_state/game_state.h"

namespace qv {
namespace {

class GameObjectPoolTest : public qvtest::LoaderTest {
 protected:
  GameObjectPoolTest() {
    Package(ui_);
    // EXPECT rather than ASSERT, since gtest's ASSERT macros return from the function and cannot
    // be used in a constructor.
    EXPECT_TRUE(LoadFromPackage(ui_).ok);
    qv::GameState::Current().GameRunning = true;
    pool_ = GameObjectPool::INSTANCE();
  }

  const qvtest::TestBundle ui_ =
      MakeBundle("ui", {{"Assets/Game/ui/other/prefabs/hero_cell.prefab", R"({"name": "HeroCell"})"}});
  GameObjectPool* pool_ = nullptr;
};

TEST_F(GameObjectPoolTest, ServiceObjectIsHidden) {
  EXPECT_EQ(pool_->gameObject()->name(), "GameObjectPool");
  EXPECT_FALSE(pool_->gameObject()->activeSelf());
  EXPECT_EQ(GameObjectPool::INSTANCE(), pool_);
}

TEST_F(GameObjectPoolTest, ForcedRequestCreatesThePoolThatBothNameFormsShare) {
  // Unforced, a name without a pool gives null. The forced request by full path files its pool
  // under the short name, so the later short request finds it and returns the same instance.
  EXPECT_EQ(pool_->Request("hero_cell"), nullptr);
  PoolGameObject* a = pool_->Request("ui/other/prefabs/hero_cell.prefab", true);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->prefabName, "hero_cell");
  EXPECT_NE(pool_->GetPool("hero_cell"), nullptr);

  pool_->Release(a->gameObject());
  EXPECT_EQ(a->transform()->parent()->gameObject()->name(), "hero_cell");
  EXPECT_EQ(pool_->Request("hero_cell"), a);
}

TEST_F(GameObjectPoolTest, FreeAndBusyEventsAndResetListener) {
  std::string trace;
  pool_->RegisterResetListener("hero_cell", [&](PoolGameObject*) { trace += "reset "; });
  PoolGameObject* a = pool_->Request("hero_cell", true);
  ASSERT_NE(a, nullptr);
  // The reset listener already runs on the first hand-out; the free and busy listeners are added
  // afterwards and miss it. The final trace is therefore the first reset, one free, then busy
  // before the second reset.
  EXPECT_EQ(trace, "reset ");
  a->uiEvents().AddEventListener(
      UIEventType::OnFree, [&] { trace += "free "; }, true);
  a->uiEvents().AddEventListener(
      UIEventType::OnBusy, [&] { trace += "busy "; }, true);
  a->Release();
  a->Release();  // already free: nothing
  EXPECT_EQ(pool_->Request("hero_cell"), a);
  EXPECT_EQ(trace, "reset free busy reset ");
}

TEST_F(GameObjectPoolTest, ReleaseAllGivesInstancesBackInRequestOrder) {
  PoolGameObject* a = pool_->Request("hero_cell", true);
  PoolGameObject* b = pool_->Request("hero_cell", true);
  PoolGameObject* c = pool_->Request("hero_cell", true);
  GameObjectPool::ReleaseAll("hero_cell");
  EXPECT_EQ(pool_->Request("hero_cell"), a);
  EXPECT_EQ(pool_->Request("hero_cell"), b);
  EXPECT_EQ(pool_->Request("hero_cell"), c);
}

TEST_F(GameObjectPoolTest, MissingTemplateAndStoppedGameGiveNothing) {
  EXPECT_EQ(pool_->Request("no_such_cell", true), nullptr);
  EXPECT_FALSE(pool_->PreRequest("no_such_cell", 2));
  EXPECT_TRUE(pool_->PreRequest("hero_cell", 2));
  // Both prepared instances count as free, as nobody has requested them yet.
  EXPECT_EQ(pool_->GetPool("hero_cell")->freeCount(), 2);

  qv::GameState::Current().GameRunning = false;
  EXPECT_EQ(pool_->Request("hero_cell", true), nullptr);
}

TEST_F(GameObjectPoolTest, ClearDestroysInstancesButKeepsHolders) {
  // A Ref can be tested after its object is destroyed, which a raw pointer could not.
  engine::Ref<PoolGameObject> a = pool_->Request("hero_cell", true);
  GameObjectPool::Clear("");
  Frames();
  EXPECT_FALSE(a);
  // Looking up the cleared name gives null, yet a forced request can set it up again.
  EXPECT_EQ(pool_->GetPool("hero_cell"), nullptr);
  EXPECT_NE(pool_->Request("hero_cell", true), nullptr);
}

}  // namespace
}  // namespace qv
