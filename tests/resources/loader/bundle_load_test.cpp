/*
 * Checks how the loader loads, replaces and unloads bundles. A load names a bundle, a manifest
 * that serves as its group, and a hash that serves as its version. Refusals and versions that are
 * already registered are reported inside the call, while real reads finish over later frames
 * through the callback. A test therefore first prepares the source, with Package for a packaged
 * copy or Serve for a download, then starts the load and runs frames until the outcome is done.
 */
#include "resources/game_res_loader.h"

#include <gtest/gtest.h>

#include "engine/assets/asset_store.h"
#include "engine/assets/text_asset.h"
#include "engine/core/facades.h"
#include "loader_fixture.h"

namespace {

using qv::GameResLoader;
using qvtest::LoadOutcome;
using qvtest::TestBundle;

class BundleLoadTest : public qvtest::LoaderTest {
 protected:
  // This and uiNew_ are two versions of one bundle, with the same name and asset path. The tests
  // depend on their hashes being different, and the asset's text tells which version is loaded.
  const TestBundle ui_ = MakeBundle("ui", {{"Assets/Game/ui/a.txt", "first"}});
  const TestBundle uiNew_ = MakeBundle("ui", {{"Assets/Game/ui/a.txt", "second"}});
  engine::BundleCache& cache() { return engine::BundleCache::Current(); }
  // Puts a version straight into the engine's cache, as an earlier download would have. The parse
  // error is not looked at, so pass only well-formed bundles.
  void Cache(const TestBundle& b) {
    std::string error;
    cache().Store(b.name, engine::Hash128::Parse(b.hash),
                  engine::BundleImage::Parse({b.bytes.begin(), b.bytes.end()}, error));
  }
};

// No URL is given, so the packaged file is the only source for the requested hash. The cached
// version plays no part in the load and is there to show that a successful load clears it out.
TEST_F(BundleLoadTest, APackagedCopyIsRegisteredUnderItsManifest) {
  Package(ui_);
  Cache(uiNew_);  // an older download of another version
  LoadOutcome outcome;
  loader_->LoadAssetBundle("ui", "Main", ui_.hash, {}, true, Capture(outcome));
  EXPECT_FALSE(outcome.done()) << "the file loads over frames";
  ASSERT_TRUE(RunUntilDone(outcome));
  EXPECT_TRUE(outcome.ok);
  EXPECT_EQ(outcome.calls, 1);
  ASSERT_TRUE(loader_->IsAssetBundleLoaded("ui", "Main"));
  EXPECT_EQ(loader_->GetAssetBundleHash("ui", "Main"), ui_.hash);
  EXPECT_EQ(loader_->GetGameResAssetBundle("ui", "Main")->assetBundle.get(), loader_->GetAssetBundle("ui", "Main"));
  EXPECT_EQ(loader_->GetGroupAllBundleNames("Main"), std::vector<std::string>{"ui"});
  EXPECT_TRUE(
      log_.Contains("LoadAssetBundleFromFile Name[ui] Path[" + engine::Application::streamingAssetsPath() + "/ui]"));
  EXPECT_FALSE(cache().IsVersionCached("ui", engine::Hash128::Parse(uiNew_.hash))) << "other versions are removed";
  EXPECT_FALSE(HttpReportSent());
}

// The refusal must come before the registered copy is touched, so the hash of the first load is
// still there afterwards. No frame runs before the checks, which shows that the callback came
// inside the call.
TEST_F(BundleLoadTest, AnEmptyHashFailsAtOnceAndChangesNothing) {
  Package(ui_);
  ASSERT_TRUE(LoadFromPackage(ui_).ok);
  LoadOutcome outcome;
  loader_->LoadAssetBundle("ui", "Main", "", {}, true, Capture(outcome));
  EXPECT_EQ(outcome.calls, 1);
  EXPECT_FALSE(outcome.ok);
  EXPECT_EQ(loader_->GetAssetBundleHash("ui", "Main"), ui_.hash);
}

TEST_F(BundleLoadTest, TheRegisteredVersionIsReportedAtOnceWithoutReading) {
  Package(ui_);
  ASSERT_TRUE(LoadFromPackage(ui_).ok);
  engine::AssetBundle* bundle = loader_->GetAssetBundle("ui", "Main");
  LoadOutcome outcome;
  // There is no URL, and `false` stands where the packaged loads pass true, so success can come
  // only from the existing registration.
  loader_->LoadAssetBundle("ui", "Main", ui_.hash, {}, false, Capture(outcome));
  EXPECT_EQ(outcome.calls, 1) << "even with no URL at all";
  EXPECT_TRUE(outcome.ok);
  EXPECT_EQ(loader_->GetAssetBundle("ui", "Main"), bundle);
  // The one line belongs to the first load; reading the file again would have added a second.
  EXPECT_EQ(log_.Count("LoadAssetBundleFromFile"), 1);
}

TEST_F(BundleLoadTest, ANewVersionReplacesTheOldCopyAndItsObjects) {
  Package(ui_);
  ASSERT_TRUE(LoadFromPackage(ui_).ok);
  // A Ref turns false once its object is destroyed, so it can be used to watch the old copy's
  // asset go.
  engine::Ref<engine::Object> old = loader_->LoadRes("ui/a.txt", engine::AssetType::Any());
  ASSERT_TRUE(old);
  Serve(uiNew_);
  LoadOutcome outcome;
  loader_->LoadAssetBundle("ui", "Main", uiNew_.hash, {Url("/cdn/", "ui")}, false, Capture(outcome));
  // No frame has run yet, so the old copy was unloaded inside the call. Until the new one arrives,
  // the bundle counts as not loaded.
  EXPECT_FALSE(old) << "the old copy goes before the new one is read";
  EXPECT_FALSE(loader_->IsAssetBundleLoaded("ui", "Main"));
  EXPECT_TRUE(log_.Contains("UnLoadAssetBundle Name[ui] UnLoadAll[True]"));
  ASSERT_TRUE(RunUntilDone(outcome));
  EXPECT_TRUE(outcome.ok);
  EXPECT_EQ(loader_->LoadRes<engine::TextAsset>("ui/a.txt")->text(), "second");
}

// Follows from dropping the old copy before the download starts: a failed update does not fall
// back to the version that worked before.
TEST_F(BundleLoadTest, AFailedNewVersionLeavesTheBundleUnregistered) {
  Package(ui_);
  ASSERT_TRUE(LoadFromPackage(ui_).ok);
  // The handler takes the error, so the failed URL does not lead to an HTTP report.
  loader_->onGameResLoadError = [](const std::string&, const std::string&) {};
  EXPECT_FALSE(LoadFromUrls(uiNew_, {Url("/cdn/", "missing/ui")}).ok);
  EXPECT_FALSE(loader_->IsAssetBundleLoaded("ui", "Main"));
  EXPECT_EQ(loader_->GetGroupAllBundleNames("Main"), std::vector<std::string>{}) << "the group stays";
}

TEST_F(BundleLoadTest, BadPackagedCopiesFailQuietly) {
  std::string flipped = ui_.bytes;
  // Changes one bit of the middle byte. The length stays right, so only a check of the content can
  // notice it.
  flipped[flipped.size() / 2] ^= 1;
  struct Case {
    const char* what;
    std::string bytes;
  };
  const Case cases[] = {{"truncated", ui_.bytes.substr(0, ui_.bytes.size() / 2)}, {"wrong checksum", flipped}};
  for (const Case& c : cases) {
    // The damaged bytes are packaged under ui_'s name, while the load still asks for the intact
    // ui_.
    Package(ui_, c.bytes);
    EXPECT_FALSE(LoadFromPackage(ui_).ok) << c.what;
    EXPECT_FALSE(loader_->IsAssetBundleLoaded("ui", "Main")) << c.what;
  }
  // Deliberately not packaged, to cover a file that does not exist.
  const auto absent = MakeBundle("absent", {{"Assets/Game/x.txt", "x"}});
  EXPECT_FALSE(LoadFromPackage(absent).ok);
  EXPECT_FALSE(log_.Contains("LoadAssetBundleFromFile"));
  EXPECT_FALSE(log_.Contains("Failed To LoadAssetBundleFromCache"));
  EXPECT_FALSE(HttpReportSent()) << "only URL loads report errors";
}

TEST_F(BundleLoadTest, NamesThatWouldLeaveTheirFolderAreRefused) {
  // A file just outside the streaming-assets folder that a bad name would reach.
  const auto outside = MakeBundle("outside", {{"Assets/Game/x.txt", "x"}});
  // The file is real and its own hash is requested below, so the load can be stopped only by the
  // name, not by an absent file or a wrong checksum.
  qvtest::WriteFile(std::filesystem::path(engine::Application::streamingAssetsPath()).parent_path() / "outside",
                    outside.bytes);
  for (const char* name : {"../outside", "..", "/etc/passwd", "..\\outside", "a/../../outside"}) {
    LoadOutcome outcome;
    loader_->LoadAssetBundle(name, "Main", outside.hash, {Url("/cdn/", "outside")}, true, Capture(outcome));
    EXPECT_EQ(outcome.calls, 1) << name;
    EXPECT_FALSE(outcome.ok) << name;
    EXPECT_TRUE(log_.Contains(std::string("LoadAssetBundle refused Name[") + name + "]")) << name;
    // Gives a load that was started by mistake some time to register before the next check.
    Frames(2);
    EXPECT_FALSE(loader_->IsAssetBundleLoaded(name, "Main")) << name;
  }
  // A group that had been made would give an empty list here, as it does after a failed new
  // version. nullopt shows that there is no group either.
  EXPECT_EQ(loader_->GetGroupAllBundleNames("Main"), std::nullopt) << "nothing was even started";
}

// The hash requested is not the registered one, so the first round drops the registered copy and
// still reports failure. The second round starts with nothing registered and must fail in the same
// way.
TEST_F(BundleLoadTest, EditorModesReadNothing) {
  Package(ui_);
  ASSERT_TRUE(LoadFromPackage(ui_).ok);
  for (auto mode : {qv::GameResLoadMode::Direct, qv::GameResLoadMode::LocalSimulation}) {
    LoadOutcome outcome;
    loader_->LoadAssetBundle("ui", "Main", uiNew_.hash, {}, true, Capture(outcome), mode);
    EXPECT_EQ(outcome.calls, 1);
    EXPECT_FALSE(outcome.ok);
    EXPECT_FALSE(loader_->IsAssetBundleLoaded("ui", "Main")) << "the registered copy is gone";
  }
}

// The second load starts before the first has registered anything, so it cannot take the short way
// for a registered version, and two reads are under way at once. Both report success, yet the live
// count may rise by 1 only, not by 2.
TEST_F(BundleLoadTest, TwoLoadsOfOneVersionKeepTheFirstRegistration) {
  Package(ui_);
  const size_t before = engine::AssetStore::Current().liveCount();
  LoadOutcome first, second;
  loader_->LoadAssetBundle("ui", "Main", ui_.hash, {}, true, Capture(first));
  loader_->LoadAssetBundle("ui", "Main", ui_.hash, {}, true, Capture(second));
  ASSERT_TRUE(RunUntil([&] { return first.done() && second.done(); }));
  EXPECT_TRUE(first.ok && second.ok);
  EXPECT_TRUE(loader_->IsAssetBundleLoaded("ui", "Main"));
  EXPECT_EQ(engine::AssetStore::Current().liveCount(), before + 1) << "the second copy does not stay loaded unseen";
}

TEST_F(BundleLoadTest, UnloadingByNameGroupAndAll) {
  const auto icons = MakeBundle("icons", {{"Assets/Game/icons/i.txt", "i"}});
  const auto lua = MakeBundle("lua", {{"Assets/Game/lua/l.txt", "l"}});
  for (const auto* b : {&ui_, &icons, &lua}) Package(*b);
  ASSERT_TRUE(LoadFromPackage(ui_).ok);
  ASSERT_TRUE(LoadFromPackage(icons).ok);
  ASSERT_TRUE(LoadFromPackage(lua, "LuaPlugins").ok);
  EXPECT_EQ(loader_->GetGroupAllBundleNames("Main"), (std::vector<std::string>{"ui", "icons"}));

  engine::Ref<engine::Object> kept = loader_->LoadRes("ui/a.txt", engine::AssetType::Any());
  // With false the bundle goes but objects loaded from it stay. The registration ends all the
  // same, so the hash and the entry are gone.
  loader_->UnLoadAssetBundle("ui", "Main", false);
  EXPECT_TRUE(log_.Contains("UnLoadAssetBundle Name[ui] UnLoadAll[False]"));
  EXPECT_TRUE(kept) << "objects stay without unloadAll";
  EXPECT_EQ(loader_->GetGameResAssetBundle("ui", "Main"), std::nullopt);
  EXPECT_EQ(loader_->GetAssetBundleHash("ui", "Main"), std::nullopt);
  // The line logged by the first unload would otherwise make the check below fail.
  log_.Clear();
  loader_->UnLoadAssetBundle("ui", "Main", true);
  loader_->UnLoadAssetBundle("icons", "Nope", true);
  EXPECT_FALSE(log_.Contains("UnLoadAssetBundle")) << "unregistered bundles are left alone";

  // Empties the group but keeps it, so its names are an empty list. UnLoadAllAssetBundles further
  // down removes the groups as well, and the names become nullopt.
  loader_->UnLoadAssetBundleGroup("LuaPlugins");
  EXPECT_TRUE(log_.Contains("UnLoadAssetBundleGroup ManifestName[LuaPlugins] BundleName[lua]"));
  EXPECT_EQ(loader_->GetGroupAllBundleNames("LuaPlugins"), std::vector<std::string>{}) << "emptied, still registered";
  EXPECT_TRUE(loader_->IsAssetBundleLoaded("icons", "Main"));

  loader_->UnLoadAllAssetBundles();
  EXPECT_EQ(loader_->GetGroupAllBundleNames("LuaPlugins"), std::nullopt);
  EXPECT_EQ(loader_->GetGroupAllBundleNames("Main"), std::nullopt);
  EXPECT_FALSE(loader_->IsAssetBundleLoaded("icons", "Main"));
}

TEST_F(BundleLoadTest, ABundleUnloadedBehindTheLoadersBackReadsAsNotLoaded) {
  Package(ui_);
  ASSERT_TRUE(LoadFromPackage(ui_).ok);
  // Goes to the engine's bundle directly, so the loader keeps its entry. IsAssetBundleLoaded must
  // therefore look at the bundle itself and not just at whether an entry exists.
  loader_->GetAssetBundle("ui", "Main")->Unload(true);
  EXPECT_FALSE(loader_->IsAssetBundleLoaded("ui", "Main"));
  EXPECT_TRUE(loader_->GetGameResAssetBundle("ui", "Main").has_value());
  EXPECT_EQ(loader_->LoadRes("ui/a.txt", engine::AssetType::Any()), nullptr);
  // The hash equals that of the dead entry. If the entry alone counted as loaded, this would
  // report success with no bundle behind it.
  EXPECT_TRUE(LoadFromPackage(ui_).ok) << "the same version loads again in place of the dead copy";
  EXPECT_TRUE(loader_->IsAssetBundleLoaded("ui", "Main"));
}

TEST_F(BundleLoadTest, LoadGroupAllAssetsLoadsEveryAssetOfTheGroup) {
  const auto two = MakeBundle("two", {{"Assets/Game/two/b.txt", "b"}, {"Assets/Game/two/c.txt", "c"}});
  Package(ui_);
  Package(two);
  ASSERT_TRUE(LoadFromPackage(ui_).ok);
  ASSERT_TRUE(LoadFromPackage(two).ok);
  // Taken after both bundles are loaded, so the rise of 3 counts assets only: one from `ui` and
  // two from `two`.
  const size_t before = engine::AssetStore::Current().liveCount();
  loader_->LoadGroupAllAssets("Main");
  EXPECT_EQ(engine::AssetStore::Current().liveCount(), before + 3);
  // An unknown group must be accepted without an error.
  loader_->LoadGroupAllAssets("Nope");
}

}  // namespace
