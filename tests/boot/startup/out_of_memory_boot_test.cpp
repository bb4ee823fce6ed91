// The whole boot of the demo content under the stress build's failing Lua allocator: the Lua
// host's set-up (the state, its libraries, every binding list), the script bundles, the signed
// plugin scripts and the boot plugin's bound calls (database, random numbers, scene objects,
// timers, callbacks, require). The N-th Lua allocation of the boot fails, for every N of the
// boot; whatever N is, nothing crashes and nothing leaks (the sanitizers watch), and a boot
// that did not reach the boot plugin has logged why.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "boot/startup/game_boot.h"
#include "boot/startup/register_types.h"
#include "engine/core/build_scene_list.h"
#include "engine/core/engine.h"
#include "engine/luart/lua_allocation_faults.h"
#include "lua/bindings/bind_lists.h"
#include "support/engine_test.h"
#include "support/lua_allocation_sweep.h"
#include "tools/package/content_package.h"

namespace {

namespace fs = std::filesystem;

class BootUnderMemoryFaultsTest : public qvtest::EngineTest {
 protected:
  BootUnderMemoryFaultsTest() {
    qv::RegisterAllTypes();
    const auto packaged = qvpackage::PackageContent(QV_DEMO_DIR, temp_ / "content", temp_ / "keys");
    EXPECT_TRUE(packaged.ok) << packaged.error;
  }
  ~BootUnderMemoryFaultsTest() override { engine_.reset(); }

  // Boots a fresh engine on a fresh data folder until the boot plugin has launched (or the
  // frames run out), then lets the engine and everything in it go. True when it launched.
  bool BootOnce(int run) {
    engine_.reset();
    engine::EngineOptions options = qvtest::OptionsIn(temp_.path() / ("data" + std::to_string(run)));
    options.app.streamingAssetsPath = (temp_ / "content").string();
    options.scenes = engine::ReadBuildSceneList(temp_ / "content");
    engine_ = std::make_unique<engine::Engine>(std::move(options));
    qv::InstallBindLists();
    engine_->LoadScene(0);
    for (int i = 0; i < 400 && !qv::GameBoot::bootPluginLaunched(); ++i) Frames(1);
    const bool launched = qv::GameBoot::bootPluginLaunched();
    engine_.reset();
    return launched;
  }
};

// Every Lua allocation of the boot fails once, in one of four runs over a quarter of them each.
class EveryLuaAllocationOfTheBoot : public BootUnderMemoryFaultsTest, public testing::WithParamInterface<int> {};

TEST_P(EveryLuaAllocationOfTheBoot, MayFail) {
  if (!engine::LuaAllocationFaults::kAvailable) GTEST_SKIP() << "needs the stress build's failing Lua allocator";
  constexpr uint64_t kParts = 4;
  int run = 0;
  bool launched = false;
  const uint64_t total = qvtest::LuaAllocationsOf([&] { launched = BootOnce(run++); });
  ASSERT_TRUE(launched);
  ASSERT_GT(total, 1000u);

  const uint64_t part = static_cast<uint64_t>(GetParam());
  qvtest::SweepLuaAllocationFailures(
      1 + part * total / kParts, (part + 1) * total / kParts, log_, [] {}, [&] { launched = BootOnce(run++); },
      [&](uint64_t) { return launched || qvtest::AnErrorWasLogged(log_); });
  EXPECT_TRUE(BootOnce(run++)) << "a boot after the failures";
}

INSTANTIATE_TEST_SUITE_P(Quarters, EveryLuaAllocationOfTheBoot, testing::Range(0, 4));

}  // namespace
