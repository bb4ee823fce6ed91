/*
 * Opens packaged manifests as bundle groups and checks which bundles each group exposes, under
 * which keys, and how assets are found in them. Without a setting, a group lists its bundles under
 * their full names and takes asset paths as the bundles hold them. With one, the keys are the
 * setting's output names, and paths are led to the chosen variant. Tests package first, then open,
 * then load the bundles, because asset queries on unloaded plain bundles throw.
 */
#include "resources/game_res/cross_asset_bundle_group.h"

#include <gmock/gmock.h>

#include "engine/assets/texture2d.h"
#include "game_res_fixture.h"

namespace qvtest {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Only "ui" has variants. "gone" has no bundle in any test, which shows that such entries are
// passed over.
constexpr const char* kSetting = R"({"outputPath": "Build/Main", "assetBundlePaths": [
  {"srcPath": "Assets/Game/UI", "outputName": "ui", "_variants": [
    {"_srcPath": "", "_variant": "sd", "_textureScale": 0.5},
    {"_srcPath": "", "_variant": "hd", "_textureScale": 1}]},
  {"srcPath": "Assets/Game/Maps", "outputName": "maps"},
  {"srcPath": "Assets/Game/Gone", "outputName": "gone"}]})";

class CrossAssetBundleGroupTest : public GameResTest {
 protected:
  // The same icon lies under UI in the hd bundle but under UI@sd in the sd bundle, so reaching
  // both with one request needs the path to be rewritten.
  TestBundle hd_ = MakeBundle("ui.hd", {{"Assets/Game/UI/icon.txt", "hd icon"}});
  TestBundle sd_ = MakeBundle("ui.sd", {{"Assets/Game/UI@sd/icon.txt", "sd icon"}});
  // s.txt is in both maps and other with different text, which reveals which bundle answered.
  TestBundle maps_ = MakeBundle("maps", {{"Assets/Game/Maps/m.txt", "map"}, {"Assets/Game/Shared/s.txt", "maps copy"}});
  TestBundle other_ =
      MakeBundle("other", {{"Assets/Game/Other/o.txt", "other"}, {"Assets/Game/Shared/s.txt", "other copy"}});
  TestBundle meta_ = SettingBundle("Main", kSetting);
};

TEST_F(CrossAssetBundleGroupTest, WithoutASettingEveryBundleIsPlainUnderItsFullName) {
  PackageManifest("Main", {hd_, sd_, maps_});
  GroupPtr group = Open("Main", {"sd"});
  ASSERT_TRUE(group);
  EXPECT_EQ(group->setting(), nullptr);
  // The manifest lists ui.hd before ui.sd, yet only ui.sd is kept: the fallback list picks one
  // variant even when there is no setting.
  EXPECT_THAT(group->bundleKeys(), ElementsAre("ui.sd", "maps"));
  EXPECT_TRUE(group->ContainsBundle("ui.sd"));
  EXPECT_FALSE(group->ContainsBundle("ui"));
  EXPECT_FALSE(group->IsBundleLoaded("ui.sd"));
  // Plain bundles must be loaded before a full-path query may ask them.
  EXPECT_EQ(ErrorOf([&] { group->ContainsAsset("Assets/Game/Maps/m.txt"); }), "bundle should be loaded first :ui.sd");

  // The search goes through the bundles in key order, so the error above names ui.sd although the
  // path lies in maps. Once all are loaded, the same kind of query can run.
  ASSERT_TRUE(LoadAll(group));
  EXPECT_TRUE(group->IsBundleLoaded("ui.sd") && group->IsBundleLoaded("maps"));
  // No rewriting: the paths are those the bundles hold.
  EXPECT_EQ(TextOf(group->LoadAsset("Assets/Game/UI@sd/icon.txt", Text())), "sd icon");
  EXPECT_EQ(TextOf(group->LoadAsset("ui.sd", "Assets/Game/UI@sd/icon.txt", Text())), "sd icon");
  // The hd path is not turned into the UI@sd one here, so it is simply not found.
  EXPECT_EQ(TextOf(group->LoadAsset("Assets/Game/UI/icon.txt", Text())), "<none>");
  EXPECT_EQ(ErrorOf([&] { group->AssertBundleExist("ui"); }),
            "Bundle Loader not existed:ui,current loader:\nui.sd,\nmaps,\n");
  EXPECT_NO_THROW(group->AssertBundleExist("maps"));
  EXPECT_THAT(ErrorOf([&] { group->LoadAsset("ui", "icon.txt", Text()); }), HasSubstr("Bundle Loader not existed:ui,"));
  // The asynchronous forms also throw during the call itself for an unknown key, rather than
  // through the request or the callback.
  EXPECT_THAT(ErrorOf([&] { group->LoadBundleAsync("ui"); }), HasSubstr("Bundle Loader not existed:ui,"));
  EXPECT_THAT(ErrorOf([&] { group->LoadAssetAsync("ui", "icon.txt", Text(), [](engine::Object*) {}); }),
              HasSubstr("Bundle Loader not existed:ui,"));
}

TEST_F(CrossAssetBundleGroupTest, WithASettingBundlesAreKeyedByOutputNameAndFollowTheChosenVariant) {
  PackageManifest("Main", {hd_, sd_, maps_, other_, meta_});
  struct Case {
    std::vector<std::string> fallback;
    const char* icon;
  };
  // "ld" matches no variant in the manifest and ends at hd, just as an empty list does. With both
  // sd and hd given, the earlier name wins.
  const Case cases[] = {{{"sd", "hd"}, "sd icon"}, {{"hd"}, "hd icon"}, {{"ld"}, "hd icon"}, {{}, "hd icon"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.icon + std::string(" ") + std::to_string(c.fallback.size()));
    GroupPtr group = Open("Main", c.fallback);
    ASSERT_TRUE(group);
    ASSERT_NE(group->setting(), nullptr);
    // "gone" names no bundle of the manifest; "other" and the setting bundle are named by no config.
    EXPECT_THAT(group->bundleKeys(), ElementsAre("ui", "maps"));
    // The setting bundle is needed only while the group is set up and is no longer loaded
    // afterwards.
    EXPECT_FALSE(qv::AssetBundleGroup::GetManager("Main")->GetBundleLoader("main_meta")->isLoaded());
    ASSERT_TRUE(LoadAll(group));
    // With a key, the path is relative to the source folder; without one, it is the full path.
    // Both must reach the same variant.
    EXPECT_EQ(TextOf(group->LoadAsset("ui", "icon.txt", Text())), c.icon);
    EXPECT_EQ(TextOf(group->LoadAsset("Assets/Game/UI/icon.txt", Text())), c.icon);
    EXPECT_EQ(TextOf(group->LoadAsset("maps", "m.txt", Text())), "map");
    // In the manifest but named by no config, so the group cannot reach this bundle's assets.
    EXPECT_EQ(TextOf(group->LoadAsset("Assets/Game/Other/o.txt", Text())), "<none>");
    // Frees the name for the next case. The local pointer keeps the group object alive, so its
    // unloaded state can still be checked.
    qv::GameRes::UnloadResGroup("Main");
    EXPECT_FALSE(group->IsBundleLoaded("ui"));
  }
}

TEST_F(CrossAssetBundleGroupTest, FullPathQueriesTakeTheFirstBundleThatHoldsThePath) {
  PackageManifest("Main", {maps_, other_});
  GroupPtr group = Open("Main");
  ASSERT_TRUE(LoadAll(group));
  engine::Object* result = nullptr;
  EXPECT_TRUE(group->TryLoadAsset("Assets/Game/Shared/s.txt", Text(), result));
  EXPECT_EQ(TextOf(result), "maps copy");
  // The first holder answers also when its load gives none.
  EXPECT_TRUE(group->TryLoadAsset("Assets/Game/Shared/s.txt", engine::AssetType::Of<engine::Texture2D>(), result));
  EXPECT_EQ(result, nullptr);
  // Fills result with a real asset first, so the check after the failed query proves that a miss
  // resets it to null.
  result = group->LoadAsset("Assets/Game/Maps/m.txt", Text());
  EXPECT_FALSE(group->TryLoadAsset("Assets/Game/Nowhere.txt", Text(), result));
  EXPECT_EQ(result, nullptr);
  EXPECT_TRUE(group->ContainsAsset("Assets/Game/Other/o.txt"));
  EXPECT_FALSE(group->ContainsAsset("Assets/Game/Nowhere.txt"));

  int calls = 0;
  std::string got;
  group->LoadAssetAsync("Assets/Game/Nowhere.txt", Text(), [&](engine::Object* a) {
    ++calls;
    got = TextOf(a);
  });
  EXPECT_EQ(calls, 1) << "none is reported at once";
  EXPECT_EQ(got, "<none>");
  // A held path is loaded over later frames, so this callback has to be waited for, unlike the one
  // for the missing path.
  group->LoadAssetAsync("Assets/Game/Shared/s.txt", Text(), [&](engine::Object* a) {
    ++calls;
    got = TextOf(a);
  });
  ASSERT_TRUE(RunUntil([&] { return calls == 2; }));
  EXPECT_EQ(got, "maps copy");
  // Cleared because the wait below ends as soon as got holds any text.
  got.clear();
  group->LoadAssetAsync("other", "Assets/Game/Other/o.txt", Text(), [&](engine::Object* a) { got = TextOf(a); });
  ASSERT_TRUE(RunUntil([&] { return !got.empty(); }));
  EXPECT_EQ(got, "other");
  EXPECT_THAT(ErrorOf([&] { group->LoadAssetAsync("Assets/Game/Maps/m.txt", Text(), nullptr); }),
              HasSubstr("onDone is required"));

  // Unloading keeps or destroys the loaded assets as asked; unknown keys are ignored.
  engine::Object* kept = group->LoadAsset("Assets/Game/Other/o.txt", Text());
  group->UnloadBundle("nope", true);
  // False keeps assets that were already loaded, so kept stays usable after its bundle is gone.
  group->UnloadAllBundles(false);
  EXPECT_FALSE(group->IsBundleLoaded("maps") || group->IsBundleLoaded("other"));
  EXPECT_EQ(TextOf(kept), "other");
  ASSERT_TRUE(LoadAll(group));
  group->LoadAllAssets();
  kept = group->LoadAsset("Assets/Game/Other/o.txt", Text());
  // The raw pointer may not be used once the asset is destroyed; this reference turns false
  // instead, which makes the destruction visible.
  const engine::Ref<engine::Object> watch = kept;
  group->UnloadBundle("other", true);
  EXPECT_FALSE(watch);
  EXPECT_TRUE(group->IsBundleLoaded("maps"));
}

TEST_F(CrossAssetBundleGroupTest, LoadingAllBundlesReportsABundleThatFailed) {
  // "other" is listed but not packaged: its load fails, the others still load.
  for (const TestBundle& b : {maps_, hd_}) Package(b);
  // PackageManifest would package every listed bundle, so the manifest is packaged by itself to
  // leave "other" without a file.
  Package(MakeManifest("Main", {maps_, other_, hd_}));
  GroupPtr group = Open("Main");
  const std::shared_ptr<Request> request = group->LoadAllBundlesAsync();
  ASSERT_TRUE(RunUntilDone(request));
  EXPECT_FALSE(request->success);
  // A failed bundle counts as finished for the progress, so only success tells the two outcomes
  // apart.
  EXPECT_FLOAT_EQ(request->progress, 1.0f);
  EXPECT_TRUE(group->IsBundleLoaded("maps") && group->IsBundleLoaded("ui.hd"));
  EXPECT_FALSE(group->IsBundleLoaded("other"));
  // Once everything is loaded, a further run has nothing to do and succeeds at once.
  Package(other_);
  // The earlier failure is not final: the same key loads once its file is there.
  ASSERT_TRUE(RunUntilDone(group->LoadBundleAsync("other")));
  const std::shared_ptr<Request> again = group->LoadAllBundlesAsync();
  EXPECT_TRUE(again->isDone && again->success);
}

TEST_F(CrossAssetBundleGroupTest, AGroupWithoutBundlesLoadsAllAtOnce) {
  PackageManifest("Empty", {});
  GroupPtr group = Open("Empty");
  ASSERT_TRUE(group);
  EXPECT_TRUE(group->bundleKeys().empty());
  // No frames are run: with nothing to load, the request is already finished when it is returned.
  const std::shared_ptr<Request> request = group->LoadAllBundlesAsync();
  EXPECT_TRUE(request->isDone && request->success);
}

TEST_F(CrossAssetBundleGroupTest, ASettingBundleWithoutASettingLeavesThePlainBundles) {
  // Has the name of a setting bundle, but its first asset is ordinary text.
  const TestBundle badMeta = MakeBundle("main_meta", {{"Assets/Game/Meta/Main.txt", "not a setting"}});
  PackageManifest("Main", {maps_, badMeta});
  GroupPtr group = Open("Main");
  ASSERT_TRUE(group);
  EXPECT_EQ(group->setting(), nullptr);
  EXPECT_EQ(Errors("[QVDebug] Cant not load GameResSetting:main_meta:assets/game/meta/main.txt"), 1);
  // With no usable setting, the would-be setting bundle is listed like any other.
  EXPECT_THAT(group->bundleKeys(), ElementsAre("maps", "main_meta"));
}

TEST_F(CrossAssetBundleGroupTest, ADuplicateOutputNameEndsTheSetUpWithoutRegistering) {
  // The clash lies in the output name alone; the source folders differ.
  const std::string twice = R"({"assetBundlePaths": [{"srcPath": "Assets/Game/Maps", "outputName": "maps"},
                                                     {"srcPath": "Assets/Game/Maps2", "outputName": "maps"}]})";
  PackageManifest("Main", {maps_, SettingBundle("Main", twice)});
  int calls = 0;
  qv::GameRes::CreateAsync("Main", [&](GroupPtr) { ++calls; });
  // The error arises in a later frame, so it shows up in the log and not as an exception from
  // CreateAsync.
  ASSERT_TRUE(RunUntil([&] { return Errors("Duplicate bundle key in resource group: maps") > 0; }));
  Frames(3);
  // The callback is never called on this path, so a caller waiting for it would wait on.
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(qv::GameRes::ContainsResGroup("Main"));

  // The failed set-up does not hold the name: a later open with a sound setting succeeds.
  PackageManifest("Main", {maps_, meta_});
  GroupPtr group = Open("Main");
  ASSERT_TRUE(group);
  // The sound setting also names ui and gone, but this manifest has bundles for neither.
  EXPECT_THAT(group->bundleKeys(), ElementsAre("maps"));
  EXPECT_TRUE(qv::GameRes::ContainsResGroup("Main"));
}

TEST_F(CrossAssetBundleGroupTest, AGroupIsSetUpOnlyOnce) {
  PackageManifest("Main", {maps_});
  GroupPtr group = Open("Main");
  int calls = 0;
  // Calls the set-up routine directly on a finished group. It logs an error and leaves out the
  // callback.
  qv::GameRes::RunCoroutine(group->_LoadSettingAndManifest("Main", {}, [&] { ++calls; }));
  EXPECT_EQ(Errors("GameRes already setuped"), 1);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(Group::actualLoadMode(), qv::GameResLoadMode::Release);
}

}  // namespace
}  // namespace qvtest
