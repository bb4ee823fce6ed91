/*
 * Checks the life of the single loader: INSTANCE finds or makes it, Reset empties it, Destroy
 * removes it together with its bundles, and a loader placed in a scene can take its role.
 * Destruction is watched through Refs, which turn false when their object goes. The last test
 * covers hash parsing and the question whether the engine's bundle cache holds a version.
 */
#include "resources/game_res_loader.h"

#include <gtest/gtest.h>

#include "engine/core/reflection.h"
#include "loader_fixture.h"
#include "resources/register_types.h"

namespace {

using qv::GameResLoader;
using qvtest::LoadOutcome;

class GameResLoaderServiceTest : public qvtest::LoaderTest {};

TEST_F(GameResLoaderServiceTest, OneLoaderIsFoundOrMadeAndKeptAcrossSceneLoads) {
  EXPECT_EQ(GameResLoader::INSTANCE(), loader_);
  EXPECT_EQ(loader_->gameObject()->name(), "GameResLoader");
  EXPECT_EQ(loader_->defaultResFolder, "Assets/Game");
  EXPECT_EQ(loader_->defaultOutputFolder, "Assets/Output");
  EXPECT_EQ(GameResLoader::actualLoadMode(), qv::GameResLoadMode::Release);
  engine::Ref<GameResLoader> kept = loader_;
  // Single mode replaces the current scene, and the frame after it lets any pending destruction
  // run. The loader has to outlive both.
  engine().LoadSceneFromJson("Other", R"({"objects": []})", engine::LoadSceneMode::Single);
  Frames(1);
  EXPECT_TRUE(kept);
  EXPECT_EQ(GameResLoader::INSTANCE(), kept.get());
}

// Reset drops the bundles and even their groups, hence nullopt and not an empty list. What was set
// on the loader stays, and the handler is called once to show that it still works.
TEST_F(GameResLoaderServiceTest, ResetUnloadsButKeepsTheLoaderAndItsSettings) {
  const auto b = MakeBundle("ui", {{"Assets/Game/ui/a.txt", "a"}});
  Package(b);
  ASSERT_TRUE(LoadFromPackage(b).ok);
  int handled = 0;
  loader_->onGameResLoadError = [&](const std::string&, const std::string&) { ++handled; };
  loader_->defaultResFolder = "Assets/Art";

  GameResLoader::Reset();
  EXPECT_EQ(GameResLoader::INSTANCE(), loader_);
  EXPECT_FALSE(loader_->IsAssetBundleLoaded("ui", "Main"));
  EXPECT_EQ(loader_->GetGroupAllBundleNames("Main"), std::nullopt);
  EXPECT_EQ(loader_->defaultResFolder, "Assets/Art");
  ASSERT_TRUE(loader_->onGameResLoadError);
  loader_->OnGameResLoadError("c", "x");
  EXPECT_EQ(handled, 1);
}

TEST_F(GameResLoaderServiceTest, DestroyUnloadsEverythingAndTheNextLoaderStartsFresh) {
  const auto b = MakeBundle("ui", {{"Assets/Game/ui/a.txt", "a"}});
  Package(b);
  ASSERT_TRUE(LoadFromPackage(b).ok);
  // The Refs must be taken before Destroy, while loader_ can still be asked. Afterwards they are
  // the only way to see what became of the bundle and its asset.
  engine::Ref<engine::AssetBundle> bundle = loader_->GetAssetBundle("ui", "Main");
  engine::Ref<engine::Object> asset = loader_->LoadRes("ui/a.txt", engine::AssetType::Any());
  ASSERT_TRUE(asset);
  loader_->onGameResLoadError = [](const std::string&, const std::string&) {};
  loader_->defaultResFolder = "Assets/Art";

  engine::Ref<GameResLoader> old = loader_;
  GameResLoader::Destroy();
  EXPECT_FALSE(old) << "destroyed at once";
  EXPECT_FALSE(bundle);
  EXPECT_FALSE(asset) << "objects loaded from the bundles go with them";
  EXPECT_TRUE(log_.Contains("UnLoadAssetBundleGroup ManifestName[Main] BundleName[ui]"));
  GameResLoader::Destroy();  // nothing left to destroy

  // With no loader left, INSTANCE makes a new one. The default folder and the unset handler show
  // that nothing was carried over from the old one.
  GameResLoader* fresh = GameResLoader::INSTANCE();
  EXPECT_NE(fresh, nullptr);
  EXPECT_EQ(fresh->defaultResFolder, "Assets/Game");
  EXPECT_FALSE(fresh->onGameResLoadError);
  EXPECT_EQ(fresh->GetGroupAllBundleNames("Main"), std::nullopt);
}

TEST_F(GameResLoaderServiceTest, ALoaderPlacedInASceneBecomesTheInstance) {
  // The fixture's loader has to go first, so that the one in the scene is the only candidate.
  GameResLoader::Destroy();
  // Has to come before the scene is read, since the JSON names the component by its registered
  // type name.
  qv::RegisterResourceTypes();
  engine().LoadSceneFromJson("Boot", R"({"objects": [{"name": "Loader", "components": [
      {"type": "GameResLoader", "fields": {"defaultResFolder": "Assets/Art", "defaultOutputFolder": "Out"}}]}]})",
                             engine::LoadSceneMode::Single);
  GameResLoader* loader = GameResLoader::INSTANCE();
  // The object's name tells the two origins apart: a loader made by INSTANCE sits on an object
  // called "GameResLoader".
  EXPECT_EQ(loader->gameObject()->name(), "Loader");
  EXPECT_EQ(loader->defaultResFolder, "Assets/Art");
  EXPECT_EQ(loader->defaultOutputFolder, "Out");
  ASSERT_NE(engine::TypeRegistry::Find("GameResLoader"), nullptr);
}

TEST_F(GameResLoaderServiceTest, TheVersionQueryAsksTheBundleCache) {
  const auto b = MakeBundle("ui", {{"Assets/Game/ui/a.txt", "a"}});
  const engine::Hash128 hash = GameResLoader::ParseHash(b.hash);
  EXPECT_EQ(hash.ToString(), b.hash);
  EXPECT_FALSE(GameResLoader::IsVersionCached("ui", hash));
  std::string error;
  engine::BundleCache::Current().Store("ui", hash, engine::BundleImage::Parse({b.bytes.begin(), b.bytes.end()}, error));
  EXPECT_TRUE(GameResLoader::IsVersionCached("ui", hash));
  // Text that is no hash still gives a value and no error, and that value must not match the
  // stored version.
  EXPECT_FALSE(GameResLoader::IsVersionCached("ui", GameResLoader::ParseHash("not a hash")));
}

}  // namespace
