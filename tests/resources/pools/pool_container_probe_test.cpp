/*
 * Checks that the timing probes around each instance's request and placement are closed on every
 * path tried here: a normal refresh, a callback that throws and a template that does not exist.
 * Each test refreshes a container, counts the closes per probe key, then expects NextProbeKey() to
 * give "after" as the sign that nothing was left open.
 */
#include "resources/pools/game_object_pool_container.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "resources/loader/loader_fixture.h"
#include "resources/pools/game_object_pool.h"
#include "services/game_state/game_state.h"
#include "services/perf/game_perf.h"
#include "support/probe_checks.h"

namespace qv {
namespace {

using qvtest::NextProbeKey;
using qvtest::ProbeCloses;

class PoolContainerProbeTest : public qvtest::LoaderTest {
 protected:
  PoolContainerProbeTest() {
    Package(ui_);
    EXPECT_TRUE(LoadFromPackage(ui_).ok);
    qv::GameState::Current().GameRunning = true;
    container_ = engine::GameObject::Create("list")->AddComponent<GameObjectPoolContainer>();
  }

  const qvtest::TestBundle ui_ =
      MakeBundle("ui", {{"Assets/Game/ui/other/prefabs/hero_cell.prefab", R"({"name": "HeroCell"})"}});
  GameObjectPoolContainer* container_ = nullptr;
};

TEST_F(PoolContainerProbeTest, EachInstanceIsTimedForRequestAndPlacement) {
  container_->RefreshPoolContainer("hero_cell", 3, "0");
  // One probe per instance, not per refresh: a count of 3 gives three closes under each key. The
  // key's spelling must match the container's exactly.
  EXPECT_EQ(ProbeCloses("GOPC_Requset_hero_cell"), 3);
  EXPECT_EQ(ProbeCloses("GOPC_SetParent_hero_cell"), 3);
  EXPECT_EQ(NextProbeKey(), "after");
}

TEST_F(PoolContainerProbeTest, FailingRefreshCallbackClosesTheProbeAndKeepsTheInstance) {
  int calls = 0;
  container_->onPoolRefresh = [&](const std::string&, int) {
    if (++calls == 2) throw std::runtime_error("refresh failed");
  };
  // The second callback throws, so the refresh stops at instance two of three. That leaves two
  // placement closes and two listed instances.
  EXPECT_THROW(container_->RefreshPoolContainer("hero_cell", 3, "0"), std::runtime_error);
  EXPECT_EQ(NextProbeKey(), "after");
  EXPECT_EQ(ProbeCloses("GOPC_SetParent_hero_cell"), 2);
  // The instance whose callback failed is the container's: its release returns it to the pool.
  ASSERT_EQ(container_->poolObjectList.size(), 2u);
  container_->ReleasePoolContainer();
  EXPECT_EQ(GameObjectPool::INSTANCE()->GetPool("hero_cell")->busyCount(), 0);
  EXPECT_EQ(container_->transform()->childCount(), 0);
}

TEST_F(PoolContainerProbeTest, MissingTemplateClosesTheRequestProbes) {
  container_->RefreshPoolContainer("no_such_cell", 2, "0");
  EXPECT_TRUE(container_->poolObjectList.empty());
  // Both requests are tried and timed although neither gives an instance; with nothing to place,
  // no placement probe opens.
  EXPECT_EQ(ProbeCloses("GOPC_Requset_no_such_cell"), 2);
  EXPECT_EQ(ProbeCloses("GOPC_SetParent_no_such_cell"), 0);
  EXPECT_EQ(NextProbeKey(), "after");
}

}  // namespace
}  // namespace qv
