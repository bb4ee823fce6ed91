/*
 * Checks a light reference that holds either an asset GUID or a scene object. GUID references get
 * their path and file name from the registered GUID cache, which the fixture loads before each
 * test. Scene references follow the life of their object, and an empty reference answers with no
 * value, false or null instead of failing. A separate test covers the attribute that states which
 * asset kind a reference accepts.
 */
#include "resources/refs/object_light_ref.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "resources/refs/asset_guid_cache.h"
#include "resources/refs/object_type_attribute.h"
#include "support/engine_test.h"

namespace qv {
namespace {

class ObjectLightRefTest : public qvtest::EngineTest {
 protected:
  ObjectLightRefTest() {
    engine::Resources::Register("guidCache", R"({"_caches": [
        {"guid": "p1", "path": "Assets/Game/ui/page/main_page.prefab"},
        {"guid": "p2", "path": "Assets/Game/ui/noext"},
        {"guid": "p3", "path": "Assets/Game/a.b/c.tar.gz"}]})");
    // Loading the cache directly registers it, so the tests do not meet the exception of a first
    // access. Fatal assertions cannot be used in a constructor, hence EXPECT_NE.
    EXPECT_NE(engine::Resources::Load<AssetGuidCache>("guidCache"), nullptr);
  }
};

TEST_F(ObjectLightRefTest, GuidResolvesToPathAndFileName) {
  struct Case {
    const char* guid;
    const char* path;
    const char* fileName;
  };
  // Only the last extension is removed, and dots in folder names do not count:
  // Assets/Game/a.b/c.tar.gz gives c.tar, and noext stays whole.
  for (const Case& c : {Case{"p1", "Assets/Game/ui/page/main_page.prefab", "main_page"},
                        Case{"p2", "Assets/Game/ui/noext", "noext"}, Case{"p3", "Assets/Game/a.b/c.tar.gz", "c.tar"}}) {
    const ObjectLightRef ref(c.guid);
    EXPECT_EQ(ref.guid(), c.guid);
    EXPECT_EQ(ref.assetPath(), c.path) << c.guid;
    EXPECT_EQ(ref.fileNameWithoutExtension(), c.fileName) << c.guid;
    EXPECT_FALSE(ref.isSceneObject());
  }
}

TEST_F(ObjectLightRefTest, EmptyReferenceHasNoPathAndNoSceneObject) {
  const ObjectLightRef empty;
  EXPECT_EQ(empty.assetPath(), std::nullopt);
  EXPECT_EQ(empty.fileNameWithoutExtension(), std::nullopt);
  EXPECT_FALSE(empty.isSceneObject());
  EXPECT_EQ(empty.sceneObject(), nullptr);
}

TEST_F(ObjectLightRefTest, SceneObjectReferenceEndsWithTheObject) {
  engine::GameObject* page = engine::GameObject::Create("page");
  const ObjectLightRef ref("", page);
  EXPECT_TRUE(ref.isSceneObject());
  EXPECT_EQ(ref.sceneObject(), page);
  engine::DestroyImmediate(page);
  // The reference itself was not touched; destroying the object is what turns both answers.
  EXPECT_FALSE(ref.isSceneObject());
  EXPECT_EQ(ref.sceneObject(), nullptr);
}

TEST(ObjectTypeAttributeTest, KeepsTheAcceptedKindAndSceneObjectChoice) {
  const ObjectTypeAttribute templates(engine::AssetType::Of<engine::Template>());
  EXPECT_EQ(templates.type().kind(), "template");
  EXPECT_TRUE(templates.includeSceneObject());
  // Scene objects are accepted unless the second argument turns them off.
  EXPECT_FALSE(ObjectTypeAttribute(engine::AssetType::Any(), false).includeSceneObject());
}

}  // namespace
}  // namespace qv
