/*
 * Checks that the load mode can be set and read back, that the actual mode is Custom even when
 * Direct is set, and that the setting goes away with its engine.
 */
#include "ui/framework/ui_assembly_cache.h"

#include "support/engine_test.h"

namespace {

using qv::UIAssemblyCache;
using qv::UIAssemblyLoadMode;

using UIAssemblyCacheTest = qvtest::EngineTest;

TEST_F(UIAssemblyCacheTest, LoadModeIsStoredPerEngineAndTheActualModeIsAlwaysCustom) {
  EXPECT_EQ(UIAssemblyCache::LoadMode(), UIAssemblyLoadMode::Direct);
  UIAssemblyCache::set_LoadMode(UIAssemblyLoadMode::Custom);
  EXPECT_EQ(UIAssemblyCache::LoadMode(), UIAssemblyLoadMode::Custom);
  UIAssemblyCache::set_LoadMode(UIAssemblyLoadMode::Direct);
  EXPECT_EQ(UIAssemblyCache::ActualLoadMode(), UIAssemblyLoadMode::Custom);
  UIAssemblyCache::set_LoadMode(UIAssemblyLoadMode::Custom);
  // The old engine must be destroyed before the next is built; assignment alone would construct
  // the new one while the old one still lived.
  engine_.reset();
  engine_ = std::make_unique<engine::Engine>();  // a new engine: the state starts afresh
  EXPECT_EQ(UIAssemblyCache::LoadMode(), UIAssemblyLoadMode::Direct);
}

}  // namespace
