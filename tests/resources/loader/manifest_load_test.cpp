/*
 * Follows loading from a single manifest up to the whole boot sequence. A manifest bundle is
 * loaded for its list of names and unloaded, then a chain loads the named bundles one after
 * another into the group. Hashes and addresses come from the packaged settings unless the caller
 * supplies its own for a bundle. The tests check the callbacks' results and counts, what stays
 * registered, and which failures reach the error handler.
 */
#include "resources/game_res_loader.h"

#include <gtest/gtest.h>

#include "engine/assets/text_asset.h"
#include "loader_fixture.h"

namespace {

using qv::GameResLoader;
using qvtest::LoadOutcome;
using qvtest::TestBundle;

// The optional separates a failed manifest, which gives no list, from a manifest that lists
// nothing.
struct ManifestOutcome {
  int calls = 0;
  bool ok = false;
  std::optional<std::vector<std::string>> names;
};

class ManifestLoadTest : public qvtest::LoaderTest {
 protected:
  // The base constructor has already fetched the loader, so the handler can be installed here.
  // Only the code of each report is kept.
  ManifestLoadTest() {
    loader_->onGameResLoadError = [this](const std::string& code, const std::string&) { reports_.push_back(code); };
  }
  // Declaring this overload hides the base class's Capture, which is why the using declaration
  // below brings that one back.
  GameResLoader::ManifestLoadDoneCallback Capture(ManifestOutcome& outcome) {
    return [&outcome](bool ok, std::optional<std::vector<std::string>> names) {
      ++outcome.calls;
      outcome.ok = ok;
      outcome.names = std::move(names);
    };
  }
  using LoaderTest::Capture;
  // Both halves are needed: the files supply the bytes and the settings list supplies the hashes.
  // The manifest is listed too, so that it can be loaded when the caller passes no hash for it.
  void PackageAll() {
    for (const TestBundle* b : {&main_, &a_, &b_, &c_}) Package(*b);
    SetPackagedBundles("Main", {main_, a_, b_, c_});
  }
  std::shared_ptr<const GameResLoader::ResHashes> Hashes(const std::map<std::string, std::string>& h) {
    return std::make_shared<const GameResLoader::ResHashes>(h);
  }

  const TestBundle a_ = MakeBundle("a", {{"Assets/Game/a/x.txt", "a"}});
  const TestBundle b_ = MakeBundle("b", {{"Assets/Game/b/x.txt", "b"}});
  const TestBundle c_ = MakeBundle("c", {{"Assets/Game/c/x.txt", "c"}});
  // Must stay below the three bundles. Members are initialised in declaration order, and the
  // manifest reads their names and hashes.
  const TestBundle main_ = MakeManifest("Main", {a_, b_, c_});
  std::vector<std::string> reports_;
};

TEST_F(ManifestLoadTest, AManifestGivesItsBundleNamesAndIsUnloadedAgain) {
  Package(main_);
  ManifestOutcome outcome;
  loader_->LoadManifest("Main", main_.hash, {}, true, Capture(outcome));
  ASSERT_TRUE(RunUntil([&] { return outcome.calls > 0; }));
  EXPECT_EQ(outcome.calls, 1);
  EXPECT_TRUE(outcome.ok);
  EXPECT_EQ(outcome.names, (std::vector<std::string>{"a", "b", "c"}));
  // The manifest bundle is held just long enough to read the names, so neither it nor the bundles
  // it lists are registered afterwards.
  EXPECT_FALSE(loader_->IsAssetBundleLoaded("Main", "Main"));
  EXPECT_EQ(loader_->GetGroupAllBundleNames("Main"), std::vector<std::string>{});
}

TEST_F(ManifestLoadTest, ABundleWithoutTheManifestAssetFailsTheManifest) {
  // The bundle has the right name and a matching hash, so the download succeeds and the failure
  // comes from looking for the manifest inside it.
  const TestBundle fake = MakeBundle("Main", {{"Assets/Game/not_a_manifest.txt", "x"}});
  Serve(fake);
  ManifestOutcome outcome;
  loader_->LoadManifest("Main", fake.hash, {Url("/cdn/", "Main")}, false, Capture(outcome));
  ASSERT_TRUE(RunUntil([&] { return outcome.calls > 0; }));
  EXPECT_FALSE(outcome.ok);
  EXPECT_EQ(outcome.names, std::nullopt);
  EXPECT_TRUE(log_.Contains("LoadManifest Name[Main] holds no assetbundlemanifest"));
  EXPECT_FALSE(loader_->IsAssetBundleLoaded("Main", "Main")) << "the bundle is unloaded all the same";

  ManifestOutcome missing;
  // Nothing is served under this name, so the server answers 404 and the load fails before there
  // is any bundle to inspect.
  loader_->LoadManifest("Main", fake.hash, {Url("/cdn/", "nowhere/Main")}, false, Capture(missing));
  ASSERT_TRUE(RunUntil([&] { return missing.calls > 0; }));
  EXPECT_FALSE(missing.ok);
  EXPECT_EQ(missing.names, std::nullopt);
}

TEST_F(ManifestLoadTest, AManifestAndAllItsBundlesLoadFromThePackage) {
  PackageAll();
  LoadOutcome outcome;
  loader_->LoadManifestBundles("Main", "", std::nullopt, nullptr, nullptr, Capture(outcome), qv::GameResLoadMode::None);
  ASSERT_TRUE(RunUntilDone(outcome));
  EXPECT_TRUE(outcome.ok);
  EXPECT_EQ(outcome.calls, 1);
  EXPECT_EQ(loader_->GetGroupAllBundleNames("Main"), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(loader_->LoadRes<engine::TextAsset>("b/x.txt")->text(), "b");
  EXPECT_TRUE(reports_.empty());
}

TEST_F(ManifestLoadTest, TheVersionPackageDataOverridesThePackagedHashesAndAddresses) {
  PackageAll();
  // Same name as the packaged b but other content, hence another hash. Whichever copy gets loaded
  // can be told by hash and by text.
  const TestBundle b2 = MakeBundle("b", {{"Assets/Game/b/x.txt", "b, downloaded"}});
  Serve("v2/b", b2.bytes);
  // Only b gets an address; a and c have neither a hash nor a URL from the caller and fall back to
  // the packaged settings.
  GameResLoader::ResUrls urls{{"b", std::make_shared<std::vector<std::string>>(std::vector{Url("/cdn/", "v2/b")})}};
  LoadOutcome outcome;
  loader_->LoadManifestBundles("Main", main_.hash, std::vector<std::string>{}, Hashes({{"b", b2.hash}}),
                               std::make_shared<const GameResLoader::ResUrls>(urls), Capture(outcome),
                               qv::GameResLoadMode::Release);
  ASSERT_TRUE(RunUntilDone(outcome));
  EXPECT_TRUE(outcome.ok);
  EXPECT_EQ(loader_->GetAssetBundleHash("b", "Main"), b2.hash);
  EXPECT_EQ(loader_->LoadRes<engine::TextAsset>("b/x.txt")->text(), "b, downloaded");
  EXPECT_EQ(loader_->GetAssetBundleHash("a", "Main"), a_.hash) << "the others come from the package";
}

TEST_F(ManifestLoadTest, AManifestWithoutAnyHashFailsAndWithoutUrlsIsFetchedByItsName) {
  LoadOutcome outcome;
  loader_->LoadManifestBundles("Main", "", std::nullopt, nullptr, nullptr, Capture(outcome), qv::GameResLoadMode::None);
  EXPECT_EQ(outcome.calls, 1) << "an empty hash fails at once";
  EXPECT_FALSE(outcome.ok);

  LoadOutcome byName;
  // With a hash but no URL, the bundle name itself is used as the address, as the request key
  // Main_<hash> shows. That single attempt fails and gives exactly one report.
  loader_->LoadManifestBundles("Main", main_.hash, std::nullopt, nullptr, nullptr, Capture(byName),
                               qv::GameResLoadMode::None);
  ASSERT_TRUE(RunUntilDone(byName));
  EXPECT_FALSE(byName.ok);
  EXPECT_TRUE(log_.Contains("[GameWebRequest Create] [Main_" + main_.hash + "]"));
  EXPECT_EQ(reports_, std::vector<std::string>{"GameResLoad_Main_" + main_.hash});
}

TEST_F(ManifestLoadTest, AChainConsumesItsListAndStopsAtTheFirstFailure) {
  PackageAll();
  LoadOutcome empty;
  // An empty chain succeeds inside the call, without needing a frame.
  auto none = std::make_shared<std::vector<std::string>>();
  loader_->LoadBundles("Main", none, nullptr, nullptr, Capture(empty), qv::GameResLoadMode::None);
  EXPECT_EQ(empty.calls, 1);
  EXPECT_TRUE(empty.ok);

  // The chain works on the caller's own list and removes names as it goes, so the list must not be
  // shared with code that still needs it.
  auto all = std::make_shared<std::vector<std::string>>(std::vector<std::string>{"a", "b", "c"});
  LoadOutcome good;
  loader_->LoadBundles("Main", all, nullptr, nullptr, Capture(good), qv::GameResLoadMode::None);
  ASSERT_TRUE(RunUntilDone(good));
  EXPECT_TRUE(good.ok);
  EXPECT_TRUE(all->empty());

  loader_->UnLoadAllAssetBundles();
  // The chain loads a, removes "unknown" and fails on it, since the settings have no hash for that
  // name. That leaves b and c untouched in the list.
  auto broken = std::make_shared<std::vector<std::string>>(std::vector<std::string>{"a", "unknown", "b", "c"});
  LoadOutcome bad;
  loader_->LoadBundles("Main", broken, nullptr, nullptr, Capture(bad), qv::GameResLoadMode::None);
  ASSERT_TRUE(RunUntilDone(bad));
  EXPECT_FALSE(bad.ok);
  EXPECT_EQ(bad.calls, 1);
  EXPECT_EQ(*broken, (std::vector<std::string>{"b", "c"})) << "the bundles after the failing one are left";
  EXPECT_TRUE(loader_->IsAssetBundleLoaded("a", "Main")) << "the bundles before it stay loaded";
  EXPECT_TRUE(reports_.empty()) << "a bundle without a hash fails before any request";

  LoadOutcome direct;
  auto skipped = std::make_shared<std::vector<std::string>>(std::vector<std::string>{"b"});
  // In Direct mode the chain reports success at once and loads nothing, so the name is still in
  // the list.
  loader_->LoadBundles("Main", skipped, nullptr, nullptr, Capture(direct), qv::GameResLoadMode::Direct);
  EXPECT_TRUE(direct.ok);
  EXPECT_EQ(skipped->size(), 1u);
}

TEST_F(ManifestLoadTest, ALongChainOfLoadedBundlesFinishesAtOnceWithoutDeepCalls) {
  // Registered side by side first, every name from the same packaged file.
  const TestBundle one = MakeBundle("one", {{"Assets/Game/one.txt", "1"}});
  auto names = std::make_shared<std::vector<std::string>>();
  int loaded = 0;
  for (int i = 0; i < 2000; ++i) {
    const TestBundle b{"b" + std::to_string(i), one.hash, one.bytes};
    Package(b);
    names->push_back(b.name);
    // Adding the bool counts successes only, so a total of 2000 proves that every load succeeded.
    loader_->LoadAssetBundle(b.name, "Main", b.hash, {}, true, [&](bool ok) { loaded += ok; });
  }
  ASSERT_TRUE(RunUntil([&] { return loaded == 2000; }));

  std::vector<TestBundle> listed;
  // The bytes can stay empty because the settings list takes only the name and hash.
  for (const std::string& name : *names) listed.push_back({name, one.hash, ""});
  SetPackagedBundles("Main", listed);
  LoadOutcome again;
  // Each of the 2000 steps finds its bundle already registered and completes immediately. If every
  // completion started the next step from inside its own call, the stack would grow with the list.
  loader_->LoadBundles("Main", names, nullptr, nullptr, Capture(again), qv::GameResLoadMode::None);
  EXPECT_EQ(again.calls, 1) << "every bundle was registered already";
  EXPECT_TRUE(again.ok);
  EXPECT_TRUE(names->empty());
}

TEST_F(ManifestLoadTest, TheBootRoutineEndsAfterTheChainWhateverItsResult) {
  PackageAll();
  int called = 0;
  // This callback takes no result, so boot code learns only that the chain is over. Direct is
  // passed deliberately: LoadBundles would skip the work in that mode, yet here the whole group
  // gets loaded.
  engine::Routine routine = loader_->CoroutineLoadManifestBundles(
      "Main", "", std::nullopt, nullptr, nullptr, [&] { ++called; }, qv::GameResLoadMode::Direct);
  EXPECT_TRUE(routine.running());
  ASSERT_TRUE(RunUntil([&] { return routine.done(); }));
  EXPECT_EQ(called, 1);
  EXPECT_EQ(loader_->GetGroupAllBundleNames("Main"), (std::vector<std::string>{"a", "b", "c"}))
      << "the given mode is not used";

  // No settings entry exists for "Nope", so there is no hash and nothing to wait for. The null
  // callback must be tolerated on this path.
  engine::Routine failing = loader_->CoroutineLoadManifestBundles("Nope", "", std::nullopt, nullptr, nullptr, nullptr,
                                                                  qv::GameResLoadMode::None);
  EXPECT_FALSE(failing.running()) << "a chain that fails at once ends the routine at once";
  EXPECT_TRUE(failing.done());
}

}  // namespace
