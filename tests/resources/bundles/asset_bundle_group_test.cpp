/*
 * Drives AssetBundleGroup through its public calls against bundles built in memory and served from
 * a loopback server. The usual path is to serve the manifest bundle, create a group for its name,
 * read the manifest so that the group makes one loader per listed bundle, point those loaders at
 * the server, and then load, upgrade or unload. Requests advance only while a test runs frames, so
 * a request that is done straight after the call proves that no work was started. Results are read
 * from the group's loaders, the server's hit counts and the captured log, whose exact texts are
 * part of what is checked.
 */
#include "resources/bundles/asset_bundle_group.h"

#include <stdexcept>

#include "bundles_fixture.h"
#include "engine/assets/asset_store.h"
#include "engine/core/facades.h"

namespace qvtest {
namespace {

using qv::AssetBundleGroup;

// The error text of `call`, or "" when it does not throw.
template <class F>
std::string ErrorOf(F&& call) {
  // Only std::runtime_error is caught. An exception of another type leaves the helper and fails
  // the test as an uncaught one, so a changed error type does not pass unnoticed.
  try {
    call();
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return "";
}

// Supplies three small bundles and the two steps that most group tests begin with. Each bundle has
// its own folder under Assets/Game, so an asset path belongs to exactly one of them and a lookup
// by path has one right answer.
class AssetBundleGroupTest : public BundlesTest {
 protected:
  TestBundle a_ = MakeBundle("a", {{"Assets/Game/A/one.txt", "1"}});
  TestBundle b_ = MakeBundle("b", {{"Assets/Game/B/two.txt", "2"}});
  TestBundle c_ = MakeBundle("c", {{"Assets/Game/C/three.txt", "3"}});

  // A registered group whose manifest is served from the loopback server.
  AssetBundleGroup* ServedGroup(const std::string& manifestName, const std::vector<TestBundle>& bundles) {
    // Serves the manifest alone. The listed bundles have to be served by the test itself, and
    // leaving one out is how the failure tests get their 404.
    Serve(MakeManifest(manifestName, bundles));
    return AssetBundleGroup::CreateManager(manifestName, {Url("/cdn/", manifestName)});
  }
  // Reads the manifest and points every loader at the loopback server.
  void ReadManifest(AssetBundleGroup* group, std::vector<std::string> variants = {}) {
    // Version -1 asks for a fresh download, so a manifest replaced on the server is seen by the
    // next read instead of an older cached one.
    std::shared_ptr<Request> request = group->LoadManifest(std::move(variants), -1);
    ASSERT_TRUE(RunUntilDone(request));
    // A failed ASSERT leaves only this helper, not the test that called it, so the lines after the
    // call still run.
    ASSERT_TRUE(request->success);
    // The loaders do not exist before the manifest has been read, so their URLs can only be set
    // here, and it has to happen before the first load. Without it they would look for the
    // packaged copies.
    for (const LoaderPtr& loader : group->GetAllBundleLoaders())
      loader->UpdateUrl({Url("/cdn/", loader->bundleName())});
  }
  // Keeps the order of the loaders, so comparing the result with a list checks the order as well
  // as the names.
  static std::vector<std::string> Names(const std::vector<LoaderPtr>& loaders) {
    std::vector<std::string> names;
    for (const LoaderPtr& l : loaders) names.push_back(l->bundleName());
    return names;
  }
};

// Follows one name through the registry: created, found, refused as a duplicate, removed, created
// again, and lost with its object. Several steps depend on the state left by the one before.
TEST_F(AssetBundleGroupTest, TheRegistryHoldsOneGroupPerManifestName) {
  AssetBundleGroup* group = AssetBundleGroup::CreateManager("Main", {});
  EXPECT_EQ(group->gameObject()->name(), "Main_AssetBundleManager");
  EXPECT_EQ(group->manifestName(), "Main");
  // An empty URL list turns into a single file URL of the packaged manifest, made from the
  // streaming-assets folder and the manifest name.
  EXPECT_EQ(group->manifestLoader()->_urls,
            std::vector<std::string>{"file://" + engine::Application::streamingAssetsPath() + "/Main"});
  EXPECT_EQ(group->manifestLoader()->_version, -1);
  EXPECT_EQ(group->manifest(), nullptr);
  EXPECT_EQ(AssetBundleGroup::GetManager("Main"), group);
  EXPECT_EQ(AssetBundleGroup::GetOrCreateManager("Main"), group);
  EXPECT_EQ(ErrorOf([] { AssetBundleGroup::CreateManager("Main", {}); }),
            "Already existed AssetBundleManager named Main");
  EXPECT_EQ(ErrorOf([] { AssetBundleGroup::GetManager("Other"); }),
            "AssetBundleManager with manifest :Other ,have not been loaded!");
  // Before a manifest is read, the lookup by main name complains about the manifest, while the
  // lookups by full name only report an unknown loader. Callers see two different errors for the
  // same state.
  EXPECT_EQ(ErrorOf([&] { group->GetBundleLoaderWithMainName("ui"); }), "Manifest should be loaded first!");
  EXPECT_EQ(ErrorOf([&] { group->GetBundleLoader("ui"); }), "Does not contains a bundle loader : ui");
  EXPECT_EQ(ErrorOf([&] { group->UnloadBundle("ui", true); }), "Does not contains a bundle loader : ui");

  AssetBundleGroup* other = AssetBundleGroup::GetOrCreateManager("Other");
  EXPECT_NE(other, group);
  EXPECT_EQ(other->manifestName(), "Other");

  // Removing forgets the group but keeps its object; a new one gets an object of its own.
  AssetBundleGroup::RemoveManager("Main");
  AssetBundleGroup::RemoveManager("Main");  // nothing: not registered
  EXPECT_TRUE(group->gameObject() != nullptr && !group->destroyed());
  AssetBundleGroup* again = AssetBundleGroup::CreateManager("Main", {});
  EXPECT_NE(again, group);
  // Counts objects by name, since both groups name theirs alike. Two are expected: the one left
  // behind by the removed group and the one of its successor.
  int objects = 0;
  engine().ForEachObject([&](engine::GameObject* go) { objects += go->name() == "Main_AssetBundleManager"; });
  EXPECT_EQ(objects, 2);

  // A group whose object was destroyed no longer counts as registered.
  engine().DestroyImmediate(again->gameObject());
  EXPECT_NE(AssetBundleGroup::GetOrCreateManager("Main"), nullptr);
}

TEST_F(AssetBundleGroupTest, TheFallbackListChoosesOneBundlePerBaseName) {
  struct Case {
    std::vector<std::string> manifest;
    std::vector<std::string> fallback;
    std::vector<std::string> chosen;
  };
  const Case cases[] = {
      {{"ui.hd", "ui.sd", "fonts"}, {"sd", "hd"}, {"ui.sd", "fonts"}},
      {{"ui.hd", "ui.sd", "fonts"}, {}, {"ui.hd", "fonts"}},
      {{"ui.hd", "ui.sd", "fonts"}, {"xx"}, {"ui.hd", "fonts"}},
      {{"ui.hd", "fonts", "ui.sd"}, {"sd"}, {"ui.sd", "fonts"}},
      {{"fonts", "ui.hd"}, {"sd", "hd"}, {"fonts", "ui.hd"}},
      // A folder name is no part of the base name, so the candidate main.sd never matches.
      {{"ui/main.hd", "ui/main.sd"}, {"sd"}, {"ui/main.hd"}},
  };
  for (const Case& c : cases) {
    std::vector<engine::AssetBundleManifest::Bundle> bundles;
    // The second half of the hash is the bundle's index, because size() is read before the element
    // is added. The entry at index 1 therefore has Hash128(1, 1), which the check below relies on.
    for (const std::string& name : c.manifest) bundles.push_back({name, engine::Hash128(1, bundles.size()), {}});
    auto* manifest = engine::NewAsset<engine::AssetBundleManifest>("m", bundles);
    const AssetBundleGroup::AssetBundleManifestWrapper wrapper(manifest, c.fallback);
    EXPECT_EQ(wrapper.GetAllAssetBundles(), c.chosen);
    EXPECT_EQ(wrapper.GenerateBundleNames(), c.chosen);
    // Looks up the hash by the manifest's own name, chosen or not. In the second case ui.sd lost
    // to ui.hd, and its hash is still found.
    EXPECT_EQ(wrapper.GetAssetBundleHash(c.manifest[1]), engine::Hash128(1, 1));
  }
  auto* manifest = engine::NewAsset<engine::AssetBundleManifest>(
      "m", std::vector<engine::AssetBundleManifest::Bundle>{{"ui/main.sd", {}, {}}, {"fonts", {}, {}}});
  const AssetBundleGroup::AssetBundleManifestWrapper wrapper(manifest, {});
  // The lookup ignores both the folder and the variant, so "main" finds ui/main.sd. A name without
  // a variant finds itself, and a bare folder name finds nothing.
  EXPECT_EQ(wrapper.FindBundleNameWithVariant("main"), "ui/main.sd");
  EXPECT_EQ(wrapper.FindBundleNameWithVariant("fonts"), "fonts");
  EXPECT_EQ(wrapper.FindBundleNameWithVariant("ui"), std::nullopt);
}

// The full successful course: read, load, query, load again, unload. The order matters, as the
// cache checks need a state before and after the download, and the last error checks need every
// bundle unloaded.
TEST_F(AssetBundleGroupTest, ReadsTheManifestAndLoadsEveryBundle) {
  Serve(a_);
  Serve(b_);
  AssetBundleGroup* group = ServedGroup("Main", {a_, b_});
  ReadManifest(group);
  EXPECT_EQ(Names(group->GetAllBundleLoaders()), (std::vector<std::string>{"a", "b"}));
  EXPECT_FALSE(group->manifestLoader()->isLoaded()) << "the manifest bundle is unloaded once read";
  EXPECT_EQ(group->GetBundleLoader("a")->_hash, engine::Hash128::Parse(a_.hash));
  EXPECT_EQ(group->GetBundleLoaderWithMainName("b"), group->GetBundleLoader("b"));
  // With a manifest present, an unknown main name gives null instead of the error raised before
  // one is read.
  EXPECT_EQ(group->GetBundleLoaderWithMainName("z"), nullptr);
  EXPECT_TRUE(log_.Contains("[QVDebug] Load manifest Main,version = -1"));
  EXPECT_FALSE(group->CheckIsAllAssetBundlesCached());
  EXPECT_EQ(Names(group->GetUncachedLoaders()), (std::vector<std::string>{"a", "b"}));

  std::shared_ptr<Request> all = group->LoadAllAssetBundles();
  ASSERT_TRUE(RunUntilDone(all));
  EXPECT_TRUE(all->success);
  EXPECT_EQ(group->loadedBundleNames(), (std::vector<std::string>{"a", "b"}));
  EXPECT_TRUE(group->CheckIsAllAssetBundlesCached());
  EXPECT_TRUE(group->CheckIsAllAssetBundlesLatest(false));
  EXPECT_TRUE(group->GetUncachedLoaders().empty());
  // Starts with a wrong text so that both writes can be seen: a hit stores the owning bundle's
  // name, and a miss clears the variable instead of leaving "b" from the call before.
  std::string bundle = "stale";
  EXPECT_TRUE(group->Contains("Assets/Game/B/two.txt", bundle));
  EXPECT_EQ(bundle, "b");
  EXPECT_FALSE(group->Contains("Assets/Game/X/none.txt", bundle));
  EXPECT_EQ(bundle, "");
  group->LoadAllAssets();

  // A second run finds every loader current and loads nothing again.
  const int hits = Hits("a");
  std::shared_ptr<Request> again = group->LoadAllAssetBundles();
  // No frame has run since the call, so the request must have been completed within
  // LoadAllAssetBundles itself.
  EXPECT_TRUE(again->isDone);
  EXPECT_TRUE(again->success);
  EXPECT_EQ(Hits("a"), hits);

  group->UnloadBundle("a", true);
  EXPECT_EQ(group->loadedBundleNames(), std::vector<std::string>{"b"});
  group->UnloadAll();
  EXPECT_TRUE(group->loadedBundleNames().empty());
  EXPECT_TRUE(log_.Contains("[QVDebug] unload ==> a"));
  EXPECT_EQ(group->GetAllBundleLoaders().size(), 2u) << "unloading keeps the loaders";
  EXPECT_EQ(ErrorOf([&] { group->LoadAllAssets(); }), "you should call AssetBundleLoader.Load() first!");
  // The error names a because it is the first loader asked, and the search stops there.
  EXPECT_EQ(ErrorOf([&] { group->Contains("x", bundle); }), "bundle should be loaded first :a");
}

// Bundle a is listed but not served, which does no harm as only the manifest is loaded here.
TEST_F(AssetBundleGroupTest, TheHashFormLoadsTheManifestBundleByHash) {
  const TestBundle manifest = MakeManifest("Main", {a_});
  Serve(manifest);
  AssetBundleGroup* group = AssetBundleGroup::CreateManager("Main", {Url("/cdn/", "Main")});
  // A version and a hash are both given, and the hash decides how the bundle is loaded: the copy
  // is then found in the cache under that hash.
  std::shared_ptr<Request> request = group->LoadManifest({}, 3, manifest.hash);
  ASSERT_TRUE(RunUntilDone(request));
  EXPECT_TRUE(request->success);
  EXPECT_TRUE(log_.Contains("Load manifest Main,version = 3,hash = " + manifest.hash));
  EXPECT_EQ(group->manifestLoader()->_realHash, engine::Hash128::Parse(manifest.hash));
  EXPECT_TRUE(engine::BundleCache::Current().IsVersionCached("Main", engine::Hash128::Parse(manifest.hash)));

  // An empty hash text keeps version mode.
  std::shared_ptr<Request> byVersion = group->LoadManifest({}, 3, "");
  ASSERT_TRUE(RunUntilDone(byVersion));
  EXPECT_EQ(group->manifestLoader()->_realVersion, 3);
}

// First reads a good manifest, so that there are loaders to lose, then swaps the served file for a
// valid bundle that has no manifest inside. The download succeeds and only the reading of its
// content fails.
TEST_F(AssetBundleGroupTest, AManifestBundleWithoutItsManifestFailsItsRequest) {
  AssetBundleGroup* group = ServedGroup("Main", {a_});
  ReadManifest(group);
  Serve("Main", MakeBundle("Main", {{"Assets/Game/readme.txt", "no manifest here"}}).bytes);
  std::shared_ptr<Request> request = group->LoadManifest({}, -1);
  ASSERT_TRUE(RunUntilDone(request));
  EXPECT_FALSE(request->success);
  EXPECT_TRUE(log_.Contains("Load manifest failed! : Main"));
  EXPECT_EQ(Names(group->GetAllBundleLoaders()), std::vector<std::string>{"a"}) << "the loaders stay as they were";
  // The bundle itself did load, so it has to be unloaded on this failing path too. Left loaded, it
  // would make the next LoadManifest fail as a second load.
  EXPECT_FALSE(group->manifestLoader()->isLoaded());
}

// Nothing is served, so the manifest bundle never arrives. This differs from the test above, where
// the bundle arrives without a manifest, and the logged message differs as well.
TEST_F(AssetBundleGroupTest, AManifestThatDoesNotLoadFailsAndChangesNothing) {
  AssetBundleGroup* group = AssetBundleGroup::CreateManager("Main", {Url("/cdn/", "Main")});
  std::shared_ptr<Request> request = group->LoadManifest({"sd"}, -1);
  ASSERT_TRUE(RunUntilDone(request));
  EXPECT_FALSE(request->success);
  EXPECT_TRUE(log_.Contains("AssetBundle has not been loaded : Main"));
  EXPECT_EQ(group->manifest(), nullptr);
  EXPECT_TRUE(group->GetAllBundleLoaders().empty());
}

TEST_F(AssetBundleGroupTest, LoadAllReportsFailureWhenABundleFailedButLoadsTheOthers) {
  Serve(a_);
  Serve(c_);  // b is not served: 404
  AssetBundleGroup* group = ServedGroup("Main", {a_, b_, c_});
  ReadManifest(group);
  std::shared_ptr<Request> all = group->LoadAllAssetBundles();
  float lastProgress = 0;
  bool monotonic = true;
  // The predicate also samples the progress, so a drop between two samples is noticed even if the
  // value recovers before the end. A failed bundle must not pull the total back.
  ASSERT_TRUE(RunUntil([&] {
    monotonic = monotonic && all->progress >= lastProgress;
    lastProgress = all->progress;
    return all->isDone;
  }));
  EXPECT_TRUE(monotonic);
  EXPECT_FALSE(all->success);
  EXPECT_EQ(group->loadedBundleNames(), (std::vector<std::string>{"a", "c"}));
}

// Both calls complete their requests as failed without a frame being run, so a caller that waits
// on them does not hang.
TEST_F(AssetBundleGroupTest, LoadAllAndUpgradeNeedAManifest) {
  AssetBundleGroup* group = AssetBundleGroup::CreateManager("Main", {});
  std::shared_ptr<Request> all = group->LoadAllAssetBundles();
  std::shared_ptr<Request> upgrade = group->UpgradeAssetBundles();
  EXPECT_TRUE(all->isDone);
  EXPECT_FALSE(all->success);
  EXPECT_TRUE(upgrade->isDone);
  EXPECT_FALSE(upgrade->success);
  EXPECT_TRUE(log_.Contains("[QVDebug] Manifest is null!! Try load manifest first"));
  EXPECT_TRUE(log_.Contains("[QVDebug] Manifest is null, Upgrade failed!"));
}

// An upgrade works through the loaders in order and gives up at the first failure, unlike
// LoadAllAssetBundles, which goes on. Here a loads, b answers 404 and c is never requested.
TEST_F(AssetBundleGroupTest, UpgradeStopsAtTheFirstFailure) {
  Serve(a_);
  Serve(c_);
  AssetBundleGroup* group = ServedGroup("Main", {a_, b_, c_});
  ReadManifest(group);
  // The size is set by hand so that the request has a known value to report once the upgrade
  // reaches b.
  group->GetBundleLoader("b")->UpdateSize(1234);
  std::shared_ptr<Request> upgrade = group->UpgradeAssetBundles();
  ASSERT_TRUE(RunUntilDone(upgrade));
  EXPECT_FALSE(upgrade->success);
  EXPECT_EQ(group->loadedBundleNames(), std::vector<std::string>{"a"});
  EXPECT_EQ(Hits("c"), 0) << "the loaders after the failing one are not tried";
  // After the failure the request still describes the loader it stopped at, so a caller can tell
  // which bundle failed.
  EXPECT_EQ(upgrade->assetName, "b");
  EXPECT_FLOAT_EQ(upgrade->assetSize, 1234.0f);
  EXPECT_FALSE(upgrade->isAssetCached);
  EXPECT_TRUE(log_.Contains("[QVDebug] [AssetBundleManager] Start Upgrade ==>a"));
  EXPECT_TRUE(log_.Contains("[QVDebug] [AssetBundleManager] Start Upgrade ==>b"));

  // Once every loader is current, an upgrade completes at once.
  Serve(b_);
  // Continues after the failure: a is already current, so b and c are what remains to be loaded.
  std::shared_ptr<Request> rest = group->UpgradeAssetBundles();
  ASSERT_TRUE(RunUntilDone(rest));
  EXPECT_TRUE(rest->success);
  EXPECT_FLOAT_EQ(rest->assetProgress, 1.0f);
  std::shared_ptr<Request> none = group->UpgradeAssetBundles();
  EXPECT_TRUE(none->isDone);
  EXPECT_TRUE(none->success);
}

// Replaces a loaded manifest by one in which a has new content, b is gone and c is new, and checks
// what happens to each kind of loader.
TEST_F(AssetBundleGroupTest, ANewManifestDropsGoneBundlesAndUpdatesTheOthers) {
  Serve(a_);
  Serve(b_);
  AssetBundleGroup* group = ServedGroup("Main", {a_, b_});
  ReadManifest(group);
  ASSERT_TRUE(RunUntilDone(group->LoadAllAssetBundles()));
  // These pointers keep both loaders alive after the group lets go of b. If oldB turns empty
  // below, it was the unloading that did it, not the destruction of the loader.
  const LoaderPtr a = group->GetBundleLoader("a");
  const LoaderPtr b = group->GetBundleLoader("b");
  engine::Ref<engine::AssetBundle> oldB = b->raw();

  // The next build changes a, drops b and adds c.
  const TestBundle a2 = MakeBundle("a", {{"Assets/Game/A/one.txt", "1, rebuilt"}});
  Serve(a2);
  Serve(c_);
  // Served last and under the same name, so the next read with version -1 gets this list. The
  // rebuilt a likewise takes the place of the old one under its URL.
  Serve(MakeManifest("Main", {a2, c_}));
  std::shared_ptr<Request> request = group->LoadManifest({}, -1);
  ASSERT_TRUE(RunUntilDone(request));
  ASSERT_TRUE(request->success);
  EXPECT_EQ(Names(group->GetAllBundleLoaders()), (std::vector<std::string>{"a", "c"}));
  EXPECT_EQ(group->GetBundleLoader("a"), a) << "a kept loader";
  EXPECT_EQ(a->_hash, engine::Hash128::Parse(a2.hash));
  EXPECT_EQ(a->_urls, std::vector<std::string>{Url("/cdn/", "a")}) << "its URLs stay";
  EXPECT_FALSE(oldB) << "a dropped loader is unloaded with its assets";
  // At this point a still holds the old build and c has not been loaded, so neither is current.
  EXPECT_FALSE(group->CheckIsAllAssetBundlesLatest(false));
  EXPECT_EQ(Names(group->GetUncachedLoaders()), (std::vector<std::string>{"a", "c"}));

  // The new loader has only the default packaged URL, as ReadManifest was not used for this second
  // read. The loader of a kept its server URL and needs nothing.
  group->GetBundleLoader("c")->UpdateUrl({Url("/cdn/", "c")});
  ASSERT_TRUE(RunUntilDone(group->LoadAllAssetBundles()));
  EXPECT_EQ(a->_realHash, engine::Hash128::Parse(a2.hash)) << "the outdated copy was reloaded";
  EXPECT_TRUE(group->CheckIsAllAssetBundlesLatest(false));
}

// The bundle main_meta is listed but neither served nor loaded, so the two checks for being
// current differ only in whether it is ignored.
TEST_F(AssetBundleGroupTest, RemovingLoadersAndIgnoringMetaBundles) {
  const TestBundle meta = MakeBundle("main_meta", {{"Assets/Game/setting.asset", "{}"}});
  Serve(a_);
  AssetBundleGroup* group = ServedGroup("Main", {a_, meta});
  ReadManifest(group);
  ASSERT_TRUE(RunUntilDone(group->GetBundleLoader("a")->LoadAsync()));
  EXPECT_TRUE(group->CheckIsAllAssetBundlesLatest(true));
  EXPECT_FALSE(group->CheckIsAllAssetBundlesLatest(false));

  // A loader of the same name that is not the group's own is not removed.
  group->RemoveBundleLoader(HashLoader(a_, {}));
  EXPECT_EQ(group->GetAllBundleLoaders().size(), 2u);
  // Holds the loader past its removal from the group, so its state can still be asked afterwards.
  // Removing it must also unload it.
  const LoaderPtr a = group->GetBundleLoader("a");
  group->RemoveBundleLoader(a);
  EXPECT_FALSE(a->isLoaded());
  EXPECT_FALSE(group->ContainsBundleLoader("a"));
  EXPECT_TRUE(group->ContainsBundleLoader("main_meta"));
}

}  // namespace
}  // namespace qvtest
