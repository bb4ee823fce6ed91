/*
 * Checks how GUIDs resolve to asset paths through a registered cache that is read from a JSON
 * resource on demand. With no cache registered, the first access throws even when the load it
 * triggers succeeds, and later calls answer from the loaded object. Resolve absorbs that one
 * failing call, so a test ships its file first and uses Resolve before any other access. Other
 * cases cover a missing file, rejected and duplicate entries, edits to the working map, and a
 * second loaded cache taking over.
 */
#include "resources/refs/asset_guid_cache.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/facades.h"
#include "resources/refs/object_light_ref.h"
#include "support/engine_test.h"

namespace qv {
namespace {

class AssetGuidCacheTest : public qvtest::EngineTest {
 protected:
  // Writes the built-in resource file the application ships.
  void ShipGuidCache(const std::string& json) {
    qvtest::WriteFile(std::filesystem::path(engine::Application::streamingAssetsPath()) / "Resources/guidCache.json",
                      json);
  }
  // Resolves `guid`, registering the shipped cache first through the one failing call.
  std::optional<std::string> Resolve(const std::string& guid) {
    // Singleton() throws while nothing is registered, yet by then its load has registered the
    // cache, so the lookup below can answer. Calling Resolve twice in one test would fail here,
    // because the second Singleton() call no longer throws.
    EXPECT_THROW(AssetGuidCache::Singleton(), std::runtime_error);
    return AssetGuidCache::GuidToPath(guid);
  }

  static constexpr const char* kShipped = R"({"_caches": [
      {"guid": "a1", "path": "Assets/Game/ui/page/main_page.prefab"},
      {"guid": "b2", "path": "Assets/Game/ui/other/prefabs/hero_cell.prefab"}]})";
};

TEST_F(AssetGuidCacheTest, FirstResolutionFailsOnceThenTheLoadedCacheAnswers) {
  ShipGuidCache(kShipped);
  try {
    AssetGuidCache::GuidToPath("a1");
    // Reached only when the call above returns, so a missing exception fails the test.
    ADD_FAILURE() << "no error before the cache was loaded";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "AssetGuidCache should be loaded first");
  }
  EXPECT_EQ(AssetGuidCache::GuidToPath("a1"), "Assets/Game/ui/page/main_page.prefab");
  EXPECT_EQ(AssetGuidCache::GuidToPath("b2"), "Assets/Game/ui/other/prefabs/hero_cell.prefab");
  EXPECT_EQ(AssetGuidCache::Singleton(), AssetGuidCache::Singleton());
}

TEST_F(AssetGuidCacheTest, UnknownGuidResolvesToNone) {
  ShipGuidCache(kShipped);
  // Once a cache is loaded, an unknown GUID is an empty result and not an exception.
  EXPECT_EQ(Resolve("zz"), std::nullopt);
  const ObjectLightRef unknown("zz");
  EXPECT_EQ(unknown.assetPath(), std::nullopt);
  EXPECT_EQ(unknown.fileNameWithoutExtension(), std::nullopt);
  EXPECT_FALSE(unknown.isSceneObject());
}

TEST_F(AssetGuidCacheTest, WithoutAShippedCacheEveryResolutionFails) {
  EXPECT_THROW(AssetGuidCache::GuidToPath("a1"), std::runtime_error);
  // A failed load registers nothing, so the second call throws too, unlike the case with a shipped
  // file.
  EXPECT_THROW(AssetGuidCache::GuidToPath("a1"), std::runtime_error);
  EXPECT_TRUE(log_.Contains("guidCache"));
}

TEST_F(AssetGuidCacheTest, MalformedEntriesAreNotLoaded) {
  ShipGuidCache(R"({"_caches": [{"guid": "a1"}]})");
  // The entry has no path. That rejects the whole load, so the second call below throws as well.
  EXPECT_THROW(AssetGuidCache::Singleton(), std::runtime_error);
  EXPECT_THROW(AssetGuidCache::Singleton(), std::runtime_error);
  EXPECT_TRUE(log_.Contains("could not be loaded"));
}

TEST_F(AssetGuidCacheTest, DuplicateGuidFailsTheLoadButKeepsEveryOtherEntry) {
  ShipGuidCache(R"({"_caches": [
      {"guid": "a1", "path": "first"}, {"guid": "a1", "path": "second"}, {"guid": "c3", "path": "third"}]})");
  // The first path listed for a1 wins, and reading continues past the duplicate to c3.
  EXPECT_EQ(Resolve("a1"), "first");
  EXPECT_EQ(AssetGuidCache::GuidToPath("c3"), "third");
  EXPECT_EQ(log_.Count("AssetGuidCache lists GUID a1 twice"), 1);
}

TEST_F(AssetGuidCacheTest, WorkingMapEditsAndSaving) {
  ShipGuidCache(kShipped);
  ASSERT_EQ(Resolve("a1").has_value(), true);
  AssetGuidCache* cache = AssetGuidCache::Singleton();
  EXPECT_TRUE(cache->Contains("a1"));
  // Add refuses a GUID that is already present and leaves its old path in place.
  EXPECT_THROW(cache->Add("a1", "elsewhere"), std::invalid_argument);
  EXPECT_EQ(AssetGuidCache::GuidToPath("a1"), "Assets/Game/ui/page/main_page.prefab");

  cache->Add("0c", "Assets/Game/zero.prefab");
  cache->Remove("b2");
  // Removing an absent GUID does nothing.
  cache->Remove("never-there");
  EXPECT_FALSE(cache->Contains("b2"));
  EXPECT_EQ(cache->pairs().size(), 2u);  // the stored list follows only at the next save

  // ToJson writes the working map, so 0c is in and b2 is out. JSON arrays compare in order, and 0c
  // stands before a1 although it was added later.
  const nlohmann::json saved = cache->ToJson();
  EXPECT_EQ(saved, nlohmann::json::parse(R"({"_caches": [
      {"guid": "0c", "path": "Assets/Game/zero.prefab"},
      {"guid": "a1", "path": "Assets/Game/ui/page/main_page.prefab"}]})"));
}

TEST_F(AssetGuidCacheTest, ALaterLoadedCopyReplacesTheRegisteredOne) {
  ShipGuidCache(kShipped);
  ASSERT_TRUE(Resolve("a1").has_value());
  engine::Resources::Register("guidCacheUpdate", R"({"_caches": [{"guid": "a1", "path": "moved.prefab"}]})");
  AssetGuidCache* update = engine::Resources::Load<AssetGuidCache>("guidCacheUpdate");
  ASSERT_NE(update, nullptr);
  // Loading under another resource name is enough to make the new object the registered one.
  EXPECT_EQ(AssetGuidCache::Singleton(), update);
  EXPECT_EQ(AssetGuidCache::GuidToPath("a1"), "moved.prefab");
}

}  // namespace
}  // namespace qv
