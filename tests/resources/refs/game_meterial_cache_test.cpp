/*
 * Exercises a static material cache whose string keys are built from a shader name, keywords and
 * an instance id. Lookups and null additions create nothing in the scene, while the first real
 * material creates the game object that carries the cache. The cache does not own its materials:
 * replacing an entry or destroying the cache object leaves them alive, and a material destroyed
 * elsewhere stops counting as present.
 */
#include "resources/refs/game_meterial_cache.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/asset_store.h"
#include "engine/core/engine.h"
#include "support/engine_test.h"

namespace qv {
namespace {

class GameMeterialCacheTest : public qvtest::EngineTest {
 protected:
  static engine::Material* NewMaterial(const std::string& name) {
    return engine::NewAsset<engine::Material>(name, "UI/Default");
  }
  // Searches the scene by name, so the check does not go through the cache's own accessors.
  bool CacheObjectExists() const { return engine_->FindByName("GameMeterialCache") != nullptr; }
};

TEST_F(GameMeterialCacheTest, BuildKeyJoinsShaderKeywordsAndInstanceId) {
  struct Case {
    std::vector<std::string> keywords;
    int instanceID;
    const char* key;
  };
  // Keywords are joined with underscores in the given order. An id of 0 adds no suffix but a
  // negative one does, so a and b give UI/Default_a_b for 0 and UI/Default_a_b_-7 for -7.
  for (const Case& c :
       {Case{{"a", "b"}, 0, "UI/Default_a_b"}, Case{{"a", "b"}, 42, "UI/Default_a_b_42"},
        Case{{"a", "b"}, -7, "UI/Default_a_b_-7"}, Case{{}, 0, "UI/Default"}, Case{{}, 3, "UI/Default_3"}}) {
    EXPECT_EQ(GameMeterialCache::BuildKey("UI/Default", c.keywords, c.instanceID), c.key);
  }
}

TEST_F(GameMeterialCacheTest, LookupsWithoutACacheCreateNothing) {
  EXPECT_EQ(GameMeterialCache::GetMaterial("UI/Default"), nullptr);
  EXPECT_FALSE(GameMeterialCache::HasMaterial("UI/Default"));
  // A null material is dropped before the cache object would be created, in both overloads.
  GameMeterialCache::AddMaterial(nullptr, "UI/Default");
  GameMeterialCache::AddMaterial(nullptr, "UI/Default", {"a"}, 1);
  EXPECT_FALSE(CacheObjectExists());
}

TEST_F(GameMeterialCacheTest, AddingCreatesThePersistentCacheAndReplacesWithoutDestroying) {
  engine::Material* first = NewMaterial("first");
  engine::Material* second = NewMaterial("second");
  GameMeterialCache::AddMaterial(first, "key");
  ASSERT_TRUE(CacheObjectExists());
  EXPECT_EQ(GameMeterialCache::INSTANCE()->gameObject()->name(), "GameMeterialCache");
  EXPECT_TRUE(GameMeterialCache::HasMaterial("key"));
  EXPECT_EQ(GameMeterialCache::GetMaterial("key"), first);

  GameMeterialCache::AddMaterial(second, "key");
  EXPECT_EQ(GameMeterialCache::GetMaterial("key"), second);
  EXPECT_FALSE(first->destroyed());
  EXPECT_FALSE(GameMeterialCache::HasMaterial("other"));
}

TEST_F(GameMeterialCacheTest, AddingWithKeywordsEnablesThemAndFilesUnderTheBuiltKey) {
  engine::Material* material = NewMaterial("effect");
  // This overload takes the bare shader name, not a finished key, and changes the material as well
  // as filing it.
  GameMeterialCache::AddMaterial(material, "UI/Outline", {"OUTLINE_ON", "SOFT"}, 42);
  EXPECT_EQ(material->shaderKeywords(), (std::vector<std::string>{"OUTLINE_ON", "SOFT"}));
  EXPECT_EQ(GameMeterialCache::GetMaterial("UI/Outline_OUTLINE_ON_SOFT_42"), material);
}

TEST_F(GameMeterialCacheTest, OwnersKeepTheirMaterialsAndTheCacheForgetsWithItsObject) {
  engine::Material* kept = NewMaterial("kept");
  engine::Material* dropped = NewMaterial("dropped");
  GameMeterialCache::AddMaterial(kept, "kept");
  GameMeterialCache::AddMaterial(dropped, "dropped");
  // Nothing is taken out of the cache by hand here; the destroyed material alone makes its key
  // read as absent.
  engine::DestroyImmediate(dropped);
  EXPECT_FALSE(GameMeterialCache::HasMaterial("dropped"));

  engine::DestroyImmediate(GameMeterialCache::INSTANCE()->gameObject());
  // The material is still alive, so the key is gone because the cache went with its object. The
  // last check shows that asking did not create a new one.
  EXPECT_FALSE(GameMeterialCache::HasMaterial("kept"));
  EXPECT_FALSE(kept->destroyed());
  EXPECT_FALSE(CacheObjectExists());
}

}  // namespace
}  // namespace qv
