/*
 * Checks a registry that keeps loaded bundles in named groups and tells which bundle holds an
 * asset path. The first match follows the order in which groups were made and, within a group, the
 * order in which bundles were added; a group name and a bundle name can narrow the search. The
 * bundles are real ones built in memory, so the registry's answers can be compared with the
 * bundle's own. The last test covers the helper that strips the extension from a path.
 */
#include "resources/bundle_registry.h"

#include <gtest/gtest.h>

#include "support/engine_test.h"
#include "tools/content/asset_sources.h"
#include "tools/content/content_builder.h"

namespace {

using qv::BundleRegistry;
using qv::GameResAssetBundle;

class BundleRegistryTest : public qvtest::EngineTest {
 protected:
  // Each asset holds the single byte 'x', since only the paths matter here. The returned pointer
  // and the registry's entry refer to the same bundle, so unloading it through the pointer shows
  // in later look-ups.
  engine::AssetBundle* Bundle(const std::string& name, const std::vector<std::string>& paths) {
    std::vector<engine::BundleAssetSource> assets;
    for (const std::string& p : paths) assets.push_back(qvcontent::MakeAsset(p, {'x'}));
    return engine::AssetBundle::LoadFromMemory(qvcontent::BuildBundle(name, std::move(assets)));
  }
  // Takes the name from the bundle itself, so the bundle must still be alive, and the name given
  // to Bundle is also the key for Find and Remove.
  void Add(const std::string& manifest, engine::AssetBundle* bundle) {
    registry_.Add(manifest, bundle->name(), GameResAssetBundle{"h", bundle});
  }
  BundleRegistry registry_;
};

TEST_F(BundleRegistryTest, TheFirstMatchFollowsGroupOrderThenEntryOrder) {
  engine::AssetBundle* late = Bundle("late", {"Assets/Game/shared.txt"});
  engine::AssetBundle* first = Bundle("first", {"Assets/Game/shared.txt"});
  engine::AssetBundle* second = Bundle("second", {"Assets/Game/shared.txt", "Assets/Game/own.txt"});
  registry_.CreateGroup("A");  // an empty group made first still comes first
  // B gets its bundle before A holds any. If the order of adding counted across groups, `late`
  // would win the first look-up below.
  Add("B", late);
  Add("A", first);
  Add("A", second);
  EXPECT_EQ(registry_.FindContaining("Assets/Game/shared.txt", "", ""), first);
  // An empty string means no filter. The filters combine: group "B" together with bundle "second",
  // which is registered under A, finds nothing.
  EXPECT_EQ(registry_.FindContaining("Assets/Game/shared.txt", "B", ""), late);
  EXPECT_EQ(registry_.FindContaining("Assets/Game/shared.txt", "", "second"), second);
  EXPECT_EQ(registry_.FindContaining("Assets/Game/shared.txt", "B", "second"), nullptr);
  EXPECT_EQ(registry_.FindContaining("Assets/Game/own.txt", "", ""), second);

  ASSERT_TRUE(registry_.Remove("first", "A"));
  EXPECT_EQ(registry_.FindContaining("Assets/Game/shared.txt", "", ""), second);
  Add("A", first);  // re-added: now after `second`
  EXPECT_EQ(registry_.FindContaining("Assets/Game/shared.txt", "", ""), second);
  EXPECT_EQ(registry_.BundleNames("A"), (std::vector<std::string>{"second", "first"}));
  EXPECT_EQ(registry_.GroupNames(), (std::vector<std::string>{"A", "B"}));
}

// Compares with the bundle's own Contains instead of fixed answers, so the two cannot drift apart
// unnoticed. The paths vary the case, drop one extension or two, put a dot in a folder name, and
// end with the empty path.
TEST_F(BundleRegistryTest, LooksUpAsTheBundleDoesWithAnyCaseAndWithoutExtension) {
  engine::AssetBundle* b = Bundle("ui", {"Assets/Game/UI/Main.prefab.txt", "Assets/Game/UI/icon.png.bytes",
                                         "Assets/Game/noext", "Assets/Game/.hidden", "Assets/Game/dir.v2/file"});
  Add("Main", b);
  for (const char* path : {"assets/game/ui/main.prefab.txt", "ASSETS/GAME/UI/MAIN.PREFAB.TXT",
                           "Assets/Game/UI/Main.prefab", "Assets/Game/UI/icon.png", "Assets/Game/noext",
                           "Assets/Game/.hidden", "Assets/Game/dir.v2/file", "Assets/Game/UI/Main", "Assets/Game/dir",
                           "Assets/Game/", "Assets/Game/UI/icon", "Assets/Game/dir.v2/file.x", ""}) {
    EXPECT_EQ(registry_.FindContaining(path, "", "") != nullptr, b->Contains(path)) << path;
  }
}

TEST_F(BundleRegistryTest, UnloadedBundlesAreSkippedAndTakenGroupsStayEmpty) {
  engine::AssetBundle* a = Bundle("a", {"Assets/Game/x.txt"});
  engine::AssetBundle* b = Bundle("b", {"Assets/Game/x.txt"});
  Add("M", a);
  Add("M", b);
  // The registry is not told about this. The entry for `a` stays in first place with a dead
  // bundle, and the look-up has to pass over it to reach `b`.
  a->Unload(true);
  EXPECT_EQ(registry_.FindContaining("Assets/Game/x.txt", "", ""), b) << "a dead bundle holds nothing";
  EXPECT_NE(registry_.Find("a", "M"), nullptr) << "it stays registered until removed";

  // Hands over the entries in the order they were added, the dead one included, hence a size of 2.
  // The group itself remains with an empty list of names, whereas after Clear the names are
  // nullopt.
  auto taken = registry_.TakeGroup("M");
  ASSERT_EQ(taken.size(), 2u);
  EXPECT_EQ(taken[0].first, "a");
  EXPECT_EQ(taken[1].second.assetBundle.get(), b);
  EXPECT_TRUE(registry_.HasGroup("M"));
  EXPECT_EQ(registry_.BundleNames("M"), std::vector<std::string>{});
  EXPECT_EQ(registry_.FindContaining("Assets/Game/x.txt", "", ""), nullptr);

  Add("M", b);
  registry_.Clear();
  EXPECT_FALSE(registry_.HasGroup("M"));
  EXPECT_EQ(registry_.BundleNames("M"), std::nullopt);
  EXPECT_EQ(registry_.FindContaining("Assets/Game/x.txt", "", ""), nullptr);
  EXPECT_FALSE(registry_.Remove("b", "M"));
}

// Cuts at the last dot of the last segment. An empty result means that there is no stem to look
// up, either because that segment has no dot, as in "a.b/c", or because nothing stands before the
// dot, as in "a/.hidden".
TEST(AssetPathStemTest, DropsOnlyTheLastExtensionOfTheLastSegment) {
  EXPECT_EQ(qv::AssetPathStem("a/b.prefab"), "a/b");
  EXPECT_EQ(qv::AssetPathStem("a/b.lua.bytes"), "a/b.lua");
  EXPECT_EQ(qv::AssetPathStem("a.b/c"), "");
  EXPECT_EQ(qv::AssetPathStem("a/.hidden"), "");
  EXPECT_EQ(qv::AssetPathStem(".x"), "");
  EXPECT_EQ(qv::AssetPathStem("x."), "x");
}

}  // namespace
