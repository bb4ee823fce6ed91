/*
 * Tests a single AssetBundleLoader from its URL list to the assets it hands out. A load tries its
 * URLs in order, goes through the bundle cache where a hash or a version of zero or more allows
 * it, and completes a request that reports progress, result and callback. The tests run frames by
 * hand with chosen time steps, so time-outs depend on simulated time and not on the speed of the
 * machine. The stall time-out is a static shared by the loaders, and the fixture puts it back
 * after each test. The last tests cover the routine runner and the request by themselves.
 */
#include "resources/bundles/asset_bundle_loader.h"

#include <filesystem>
#include <stdexcept>

#include "bundles_fixture.h"
#include "engine/assets/bundle_cache.h"
#include "engine/assets/text_asset.h"
#include "engine/core/facades.h"

namespace qvtest {
namespace {

using qv::AssetBundleLoader;

// Offers a two-asset bundle and two shortcuts: Load runs one request to its end, and Loaded gives
// a loader that has already downloaded the bundle in hash mode.
class AssetBundleLoaderTest : public BundlesTest {
 protected:
  TestBundle ui_ = MakeBundle("ui", {{"Assets/Game/UI/a.txt", "alpha"}, {"Assets/Game/UI/b.txt", "beta"}});

  // Loads `loader` and runs frames until its request is done.
  std::shared_ptr<Request> Load(const LoaderPtr& loader, qv::AssetBundleLoader::AssetCallback onDone = nullptr) {
    // The load may finish with or without success; the expectation below is only that it finishes.
    // It cannot be an ASSERT, which needs a function that returns void.
    std::shared_ptr<Request> request = loader->LoadAsync(std::move(onDone));
    EXPECT_TRUE(RunUntilDone(request)) << loader->bundleName();
    return request;
  }
  // Leaves one hit for "ui" on the server and a copy in the cache under the bundle's hash. Tests
  // that count hits or edit the cached file start from this state.
  LoaderPtr Loaded() {
    Serve(ui_);
    LoaderPtr loader = HashLoader(ui_, {Url("/cdn/", "ui")});
    EXPECT_TRUE(Load(loader)->success);
    return loader;
  }
};

TEST_F(AssetBundleLoaderTest, EmptyUrlListsStandForThePackagedCopyAsAFileUrl) {
  const std::string packaged = "file://" + engine::Application::streamingAssetsPath() + "/ui";
  const AssetBundleLoader byVersion("ui", 3, {});
  const AssetBundleLoader byHash("ui", engine::Hash128::Parse(ui_.hash), {});
  EXPECT_EQ(byVersion._urls, std::vector<std::string>{packaged});
  EXPECT_EQ(byHash._urls, std::vector<std::string>{packaged});
  EXPECT_EQ(byVersion._version, 3);
  // A loader made with a hash carries version -1, so the version alone does not tell it from a
  // version loader that downloads afresh.
  EXPECT_EQ(byHash._version, -1);
  EXPECT_EQ(byHash._realVersion, -1);

  AssetBundleLoader loader("ui", 0, {"http://a/ui"});
  EXPECT_EQ(loader._urls, std::vector<std::string>{"http://a/ui"});
  // The rule for empty lists holds for later updates as well as for the constructors, so clearing
  // the URLs returns the loader to the packaged copy.
  loader.UpdateUrl({});
  EXPECT_EQ(loader._urls, std::vector<std::string>{packaged});

  // A streaming-assets folder that is already a URL is used as it is.
  engine().mutable_app().streamingAssetsPath = "jar:file:///app.apk!/assets";
  EXPECT_EQ(AssetBundleLoader("ui", -1, {})._urls, std::vector<std::string>{"jar:file:///app.apk!/assets/ui"});
}

// The bundle lies in the streaming-assets folder and no URL is given, so the load goes through the
// default file URL and needs no server.
TEST_F(AssetBundleLoaderTest, LoadsThePackagedCopyInVersionModeAndCallsBack) {
  Package(ui_);
  auto loader = std::make_shared<AssetBundleLoader>("ui", -1, std::vector<std::string>());
  engine::Object* called = nullptr;
  int calls = 0;
  std::shared_ptr<Request> request = Load(loader, [&](engine::Object* v) {
    called = v;
    ++calls;
  });
  ASSERT_TRUE(request->success);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(called, loader->raw());
  EXPECT_EQ(request->value(), loader->raw());
  EXPECT_FLOAT_EQ(request->progress, 1.0f);
  EXPECT_TRUE(loader->isLoaded());
  EXPECT_EQ(loader->_realVersion, -1);
  // A version-mode load leaves the real hash at zero. It equals the wanted hash until a manifest
  // supplies one, which is why UpdateHash alone makes the same loaded bundle outdated below.
  EXPECT_EQ(loader->_realHash, engine::Hash128());
  EXPECT_TRUE(loader->IsLatestLoader()) << "version-mode loads are current while the wanted hash is all zero";
  loader->UpdateHash(engine::Hash128::Parse(ui_.hash));
  EXPECT_FALSE(loader->IsLatestLoader());
  EXPECT_TRUE(log_.Contains("[QVDebug] Load AssetBundle ==> ui"));
  EXPECT_TRUE(log_.Contains("load completed from :file://"));
}

// The first load finds nothing cached and downloads, and the second is served from the cache. The
// needUpdate text in the log shows which way was taken.
TEST_F(AssetBundleLoaderTest, HashModeLoadsThroughTheCacheAndRecordsTheRealHash) {
  LoaderPtr loader = Loaded();
  EXPECT_EQ(loader->_realHash, engine::Hash128::Parse(ui_.hash));
  EXPECT_EQ(loader->_realVersion, -1);
  EXPECT_TRUE(loader->IsLatestLoader());
  EXPECT_TRUE(loader->IsVersionCached());
  EXPECT_TRUE(log_.Contains("Load ui from " + Url("/cdn/", "ui") + ", needUpdate = True"));
  EXPECT_TRUE(log_.Contains("load completed from :" + Url("/cdn/", "ui") + ",hash = " + ui_.hash));

  // The cached copy serves the next loader without the network.
  loader->Unload(true);
  LoaderPtr again = HashLoader(ui_, {Url("/cdn/", "ui")});
  EXPECT_TRUE(again->IsVersionCached(Url("/cdn/", "ui")));
  EXPECT_TRUE(Load(again)->success);
  // Still the one hit from Loaded(), so the second load did not reach the server.
  EXPECT_EQ(Hits("ui"), 1);
  EXPECT_TRUE(log_.Contains("needUpdate = False"));

  // A version loader of the same URL asks the cache for its own version.
  AssetBundleLoader byVersion("ui", 7, {Url("/cdn/", "ui")});
  // The cache holds this bundle under its hash only, so asking for version 7 misses although the
  // URL and name are the same.
  EXPECT_FALSE(byVersion.IsVersionCached());
  byVersion.UpdateVersion(-1);
  EXPECT_FALSE(byVersion.IsVersionCached()) << "version -1 never enters the cache";
}

// Loads twice per version and counts the downloads. Version -1 needs two, versions 0 and 4 need
// one each. Version 4 downloads once even though version 0 was cached in the round before, so one
// version's copy does not stand in for another's.
TEST_F(AssetBundleLoaderTest, VersionModeCachesFromVersionZeroAndDownloadsAfreshAtMinusOne) {
  Serve(ui_);
  for (int version : {-1, 0, 4}) {
    SCOPED_TRACE(version);
    auto loader = std::make_shared<AssetBundleLoader>("ui", version, std::vector<std::string>{Url("/cdn/", "ui")});
    const int before = Hits("ui");
    ASSERT_TRUE(Load(loader)->success);
    EXPECT_EQ(loader->_realVersion, version);
    EXPECT_EQ(loader->IsVersionCached(), version >= 0);
    // The loader must be unloaded before it is loaded again, because loading a loaded one raises
    // an error.
    loader->Unload(true);
    ASSERT_TRUE(Load(loader)->success);
    EXPECT_EQ(Hits("ui") - before, version < 0 ? 2 : 1);
    loader->Unload(true);
  }
}

// Nothing is served, so both URLs answer 404. The second differs only by its query, and the server
// counts both as requests for "ui", hence two hits.
TEST_F(AssetBundleLoaderTest, A404OnEveryUrlFailsAfterTheLastOneWithOneWarningEach) {
  LoaderPtr loader = HashLoader(ui_, {Url("/cdn/", "ui"), Url("/cdn/", "ui?mirror")});
  int calls = 0;
  // Starts as a real object, so that finding null afterwards proves the callback passed null and
  // not merely that it never ran.
  engine::Object* value = engine().CreateGameObject("marker");
  std::shared_ptr<Request> request = Load(loader, [&](engine::Object* v) {
    ++calls;
    value = v;
  });
  EXPECT_FALSE(request->success);
  EXPECT_EQ(request->value(), nullptr);
  EXPECT_EQ(value, nullptr);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(loader->isLoaded());
  EXPECT_EQ(Hits("ui"), 2);
  // The text searched for is also the beginning of the mirror URL, so one search counts the
  // warnings of both.
  EXPECT_EQ(Warnings(" " + Url("/cdn/", "ui")), 2) << "each URL's warning carries its error text and the URL";
  EXPECT_TRUE(log_.Contains("404"));
}

// The first URL stalls after two pieces and the second serves the whole bundle. It checks when the
// loader gives up, that it goes on to the next URL, and that the abandoned transfer is really
// stopped.
TEST_F(AssetBundleLoaderTest, AStalledDownloadIsAbandonedCancelledAndTheNextUrlTried) {
  const TestBundle big = BigBundle("big");
  Serve(big);
  AssetBundleLoader::wwwTimeOut = 2.0;
  LoaderPtr loader = HashLoader(big, {Url("/trickle/", "big"), Url("/cdn/", "big")});
  trickle_allowed_ = 2;  // two pieces, then the server stops sending
  std::shared_ptr<Request> request = loader->LoadAsync();
  // Frames of no time until both pieces are in: only the steps below count towards the time-out,
  // however slowly the server answers.
  const float twoPieces = static_cast<float>(2.0 * kTricklePiece / static_cast<double>(big.bytes.size()));
  // Makes sure that two pieces are less than the whole bundle. Otherwise the first URL would
  // finish and there would be no stall to test.
  ASSERT_LT(twoPieces, 1.f);
  // The exact comparison of floats works because the expected value is the received bytes divided
  // by the full size. Steps of zero seconds leave the stall clock at rest while the server's real
  // delay passes.
  ASSERT_TRUE(RunUntil([&] { return request->progress == twoPieces; }, 0.0));
  const std::string abandoned = " " + Url("/trickle/", "big");  // the warning: no error text, the URL
  Frames(1, 1.9);
  EXPECT_EQ(Warnings(abandoned), 0) << "1.9 s without progress is within the time-out";
  // Brings the time without progress to 1.9 + 0.2 = 2.1 seconds, just over the limit of 2.
  Frames(1, 0.2);
  EXPECT_EQ(Warnings(abandoned), 1) << "an abandoned URL is warned with an empty error text";
  // Again with steps of no time, so a slow answer from the second URL cannot run into the
  // time-out.
  ASSERT_TRUE(RunUntilDone(request, 0.0));
  EXPECT_TRUE(request->success);
  // Taken once the good copy is loaded. A later rise would mean that a second copy had appeared.
  const size_t live = LiveAssets();

  // Were the abandoned transfer still running, it would finish now and leave a second copy.
  trickle_allowed_ = 1000;
  // Each round gives the client a frame and the server a little real time, enough chances for a
  // transfer that had not been cancelled to come to its end.
  for (int i = 0; i < 40; ++i) {
    Frames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_EQ(LiveAssets(), live);
}

// Zero switches the time-out off instead of giving up at once. One piece arrives, then 20 frames
// of 5 seconds pass, and the request is still open and can finish when the server goes on.
TEST_F(AssetBundleLoaderTest, ATimeOutOfZeroNeverAbandons) {
  const TestBundle big = BigBundle("big");
  Serve(big);
  AssetBundleLoader::wwwTimeOut = 0;
  LoaderPtr loader = HashLoader(big, {Url("/trickle/", "big")});
  std::shared_ptr<Request> request = loader->LoadAsync();
  trickle_allowed_ = 1;
  for (int i = 0; i < 20; ++i) Frames(1, 5.0);  // a hundred seconds without a byte
  EXPECT_FALSE(request->isDone);
  trickle_allowed_ = 1000;
  ASSERT_TRUE(RunUntilDone(request));
  EXPECT_TRUE(request->success);
}

// The time-out measures the time since the last progress, not the whole download. With a limit of
// 3 seconds, two gaps of 2.5 make 5, so a clock that did not restart would give up at the second
// piece.
TEST_F(AssetBundleLoaderTest, EveryPieceInTimeRestartsTheStallClock) {
  const TestBundle big = BigBundle("big");
  Serve(big);
  AssetBundleLoader::wwwTimeOut = 3.0;
  LoaderPtr loader = HashLoader(big, {Url("/trickle/", "big")});
  std::shared_ptr<Request> request = loader->LoadAsync();
  // 2.5 seconds between pieces: slow, but never stalled for 3.
  while (!request->isDone && trickle_allowed_ < 1000) {
    // Lets the server send one more piece. The limit of 1000 in the loop condition ends the test
    // if the download never completes.
    ++trickle_allowed_;
    // Frames of no time until the client has the piece, so that a slow server costs no time.
    const float before = request->progress;
    // The last piece may complete the request instead of only moving its progress, so either
    // change ends the wait.
    ASSERT_TRUE(RunUntil([&] { return request->progress != before || request->isDone; }, 0.0));
    // Five frames of half a second make the 2.5 seconds of silence before the next piece.
    Frames(5, 0.5);
  }
  ASSERT_TRUE(RunUntilDone(request));
  EXPECT_TRUE(request->success);
}

// The second load starts while the first is still running, which is allowed because the loader
// holds no bundle yet. Both requests must end with the same bundle, whichever of them finishes
// first.
TEST_F(AssetBundleLoaderTest, TwoConcurrentLoadsShareOneCopy) {
  Serve(ui_);
  LoaderPtr loader = HashLoader(ui_, {Url("/cdn/", "ui")});
  const size_t before = LiveAssets();
  std::shared_ptr<Request> first = loader->LoadAsync();
  std::shared_ptr<Request> second = loader->LoadAsync();
  ASSERT_TRUE(RunUntil([&] { return first->isDone && second->isDone; }));
  // One more frame before the count, so that a surplus copy has had the chance to go.
  Frames(1);
  EXPECT_TRUE(first->success);
  EXPECT_TRUE(second->success);
  EXPECT_EQ(first->value(), loader->raw());
  EXPECT_EQ(second->value(), loader->raw());
  EXPECT_EQ(LiveAssets(), before + 1) << "no second copy stays loaded unseen";
}

// The error leaves LoadAsync, so the caller gets no request back. The callback, called once with
// null before the throw, is the only other sign of the failure.
TEST_F(AssetBundleLoaderTest, LoadingALoadedLoaderFailsTheRequestThenRaises) {
  LoaderPtr loader = Loaded();
  int calls = 0;
  // Starts as the loaded bundle so that the null passed to the callback can be told from no call
  // at all.
  engine::Object* value = loader->raw();
  try {
    loader->LoadAsync([&](engine::Object* v) {
      ++calls;
      value = v;
    });
    ADD_FAILURE() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Already load ui");
  }
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(value, nullptr);
}

TEST_F(AssetBundleLoaderTest, AnUnloadedLoaderRefusesAssetQueries) {
  AssetBundleLoader loader("ui", -1, {});
  struct Case {
    const char* what;
    std::function<void()> call;
    const char* message;
  };
  // The messages differ from call to call, even between the typed and the untyped LoadAsset, so
  // each entry has its own exact text.
  const Case cases[] = {
      {"Contains", [&] { loader.Contains("a"); }, "bundle should be loaded first :ui"},
      {"LoadAsset", [&] { loader.LoadAsset("a", engine::AssetType::Any()); }, "AssetBundle has not been loaded : ui"},
      {"LoadAllAssets", [&] { loader.LoadAllAssets(); }, "you should call AssetBundleLoader.Load() first!"},
      {"LoadAsset<T>", [&] { loader.LoadAsset<engine::TextAsset>("a"); }, "AssetBundle is null : ui"},
      {"GetAllAssetNames", [&] { loader.GetAllAssetNames(); }, "AssetBundle is null : ui"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      c.call();
      ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
}

// Paths are asked for with their original capitals, but the list of names comes back in lower
// case. Code that compares listed names with its own paths must allow for that.
TEST_F(AssetBundleLoaderTest, AnswersAssetQueriesWhileLoaded) {
  LoaderPtr loader = Loaded();
  EXPECT_TRUE(loader->Contains("Assets/Game/UI/a.txt"));
  EXPECT_FALSE(loader->Contains("Assets/Game/UI/none.txt"));
  EXPECT_EQ(loader->GetAllAssetNames(), (std::vector<std::string>{"assets/game/ui/a.txt", "assets/game/ui/b.txt"}));
  auto* a = loader->LoadAsset<engine::TextAsset>("Assets/Game/UI/a.txt");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->text(), "alpha");
  // With the bundle loaded, a missing asset gives null. An error is raised only when the bundle
  // itself is not loaded.
  EXPECT_EQ(loader->LoadAsset("Assets/Game/UI/none.txt", engine::AssetType::Any()), nullptr);
  EXPECT_EQ(loader->LoadAllAssets().size(), 2u);

  // Unload(false) keeps what was loaded; Unload(true) takes it along.
  engine::Ref<engine::TextAsset> kept = a;
  // The bundle goes but the asset stays, so the reference remains valid. The second unload finds
  // nothing loaded and therefore writes no second log line.
  loader->Unload(false);
  EXPECT_FALSE(loader->isLoaded());
  EXPECT_TRUE(kept);
  EXPECT_TRUE(log_.Contains("[QVDebug] Unload assetbundle : ui,unloadall = False"));
  EXPECT_EQ(loader->_realHash, engine::Hash128::Parse(ui_.hash)) << "the real hash stays after an unload";
  loader->Unload(true);  // nothing: not loaded
  EXPECT_EQ(log_.Count("Unload assetbundle"), 1);
}

// Covers four outcomes in order: found, missing, unloaded while pending, and refused because
// nothing is loaded. The last case relies on the unload made in the one before.
TEST_F(AssetBundleLoaderTest, LoadAssetAsyncCallsBackWithTheAssetOrNone) {
  LoaderPtr loader = Loaded();
  struct Seen {
    int calls = 0;
    engine::Object* asset = nullptr;
  };
  Seen found, missing;
  // The callback keeps a reference to its Seen, so each one has to live until the frames that may
  // call it have run.
  auto capture = [](Seen& s) -> AssetBundleLoader::AssetCallback {
    return [&s](engine::Object* a) {
      ++s.calls;
      s.asset = a;
    };
  };
  loader->LoadAssetAsync("Assets/Game/UI/b.txt", engine::AssetType::Of<engine::TextAsset>(), capture(found));
  loader->LoadAssetAsync("Assets/Game/UI/none.txt", engine::AssetType::Any(), capture(missing));
  EXPECT_EQ(found.calls, 0) << "the load finishes in a later frame";
  ASSERT_TRUE(RunUntil([&] { return found.calls > 0 && missing.calls > 0; }));
  ASSERT_NE(found.asset, nullptr);
  // The cast is sound because the load asked for a TextAsset and the result was just checked for
  // null.
  EXPECT_EQ(static_cast<engine::TextAsset*>(found.asset)->text(), "beta");
  EXPECT_EQ(missing.asset, nullptr);

  // A bundle unloaded with its assets while a load is pending gives none, not a dead asset.
  Seen pending;
  loader->LoadAssetAsync("Assets/Game/UI/a.txt", engine::AssetType::Any(), capture(pending));
  loader->Unload(true);
  ASSERT_TRUE(RunUntil([&] { return pending.calls > 0; }));
  EXPECT_EQ(pending.asset, nullptr);

  // Unloaded: the routine ends at once with its error logged, and never calls back.
  Seen refused;
  loader->LoadAssetAsync("Assets/Game/UI/a.txt", engine::AssetType::Any(), capture(refused));
  // Gives a wrongly started routine time to call back, so a count of zero means it has ended and
  // is not merely late.
  Frames(3);
  EXPECT_EQ(refused.calls, 0);
  EXPECT_TRUE(log_.Contains("AssetBundle has not been loaded : ui"));
}

// Hits the narrow gap in which the asset is already loaded but the waiting routine has not yet
// resumed. The routine must look at the asset again when it wakes, or it would pass on a destroyed
// object.
TEST_F(AssetBundleLoaderTest, AnUnloadWithTheAssetsAfterTheLoadFinishedStillGivesNone) {
  LoaderPtr loader = Loaded();
  int calls = 0;
  engine::Object* asset = loader->raw();
  loader->LoadAssetAsync("Assets/Game/UI/a.txt", engine::AssetType::Any(), [&](engine::Object* a) {
    ++calls;
    asset = a;
  });
  // The asset load finishes in the pumps of the next frame; the routine resumes a frame later.
  Frames(1);
  // Guards the timing the test depends on. Had the callback already run, the unload would come too
  // late to prove anything.
  ASSERT_EQ(calls, 0);
  loader->Unload(true);
  Frames(2);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(asset, nullptr);
}

// Cuts the cached file in half behind the loader's back. The next load must notice, drop the file
// and download again, which makes two hits: one from Loaded() and one for the repair.
TEST_F(AssetBundleLoaderTest, ATruncatedCachedCopyIsDroppedAndDownloadedAfresh) {
  LoaderPtr first = Loaded();
  first->Unload(true);
  // The cache keeps the data under its root in a folder per bundle name and, below it, one per
  // hash. The test edits the file directly, so a change to this layout must be followed here.
  const std::filesystem::path cached =
      std::filesystem::path(engine::BundleCache::Current().path()) / "ui" / ui_.hash / "__data";
  ASSERT_TRUE(std::filesystem::exists(cached));
  WriteFile(cached, ui_.bytes.substr(0, ui_.bytes.size() / 2));

  LoaderPtr loader = HashLoader(ui_, {Url("/cdn/", "ui")});
  std::shared_ptr<Request> request = Load(loader);
  EXPECT_TRUE(request->success);
  EXPECT_EQ(Hits("ui"), 2) << "the broken copy was not used";
  EXPECT_TRUE(loader->Contains("Assets/Game/UI/a.txt"));
}

TEST_F(AssetBundleLoaderTest, ATruncatedCachedCopyWithNoServerFailsTheLoad) {
  LoaderPtr first = Loaded();
  first->Unload(true);
  const std::filesystem::path cached =
      std::filesystem::path(engine::BundleCache::Current().path()) / "ui" / ui_.hash / "__data";
  // Only the last seven bytes are missing, so even a small loss at the end has to be found.
  WriteFile(cached, ui_.bytes.substr(0, ui_.bytes.size() - 7));
  // The same hash leads to the damaged copy first, and the URL has nothing to offer in its place,
  // so the load must fail instead of using what is left.
  LoaderPtr loader = HashLoader(ui_, {server_.Url("/missing/ui")});
  std::shared_ptr<Request> request = Load(loader);
  EXPECT_FALSE(request->success);
  EXPECT_FALSE(loader->isLoaded());
  EXPECT_FALSE(std::filesystem::exists(cached)) << "the broken copy is removed";
}

// The routine counts once before and once after its wait. Two routines with two counts each give
// the 4 expected after one frame, and both share a single runner object.
TEST_F(AssetBundleLoaderTest, TheRoutineRunnerIsOnePersistentObject) {
  int ran = 0;
  auto routine = [](int& counter) -> engine::Routine {
    ++counter;
    co_await engine::NextFrame{};
    ++counter;
  };
  AssetBundleLoader::CoroutineRunner::Run(routine(ran));
  EXPECT_EQ(ran, 1) << "the first step runs within Run";
  AssetBundleLoader::CoroutineRunner::Run(routine(ran));
  Frames(1);
  EXPECT_EQ(ran, 4);
  int runners = 0;
  engine().ForEachObject([&](engine::GameObject* go) { runners += go->name() == "CoroutineRunner"; });
  EXPECT_EQ(runners, 1);
  ASSERT_TRUE(AssetBundleLoader::CoroutineRunner::Live());
}

// Uses a request without a loader and completes it by hand, to check the callback, the waiting
// routines and repeated completion apart from any download.
TEST_F(AssetBundleLoaderTest, ARequestCompletesOnceAndReleasesItsWaiters) {
  auto request = std::make_shared<Request>();
  EXPECT_TRUE(request->keepWaiting());
  EXPECT_EQ(request->userValue, "");
  int calls = 0;
  engine::Object* marker = engine().CreateGameObject("value");
  request->onDone = [&](engine::Object* v) {
    ++calls;
    EXPECT_EQ(v, marker);
  };
  bool waited = false;
  // The routine takes its request by value, so its own frame keeps the request alive for as long
  // as it waits. The flag is a reference and must outlive the routine.
  auto waiter = [](std::shared_ptr<Request> r, bool& flag) -> engine::Routine {
    engine::Routine wait = r->WaitUntilDone();
    co_await wait;
    flag = true;
  };
  AssetBundleLoader::CoroutineRunner::Run(waiter(request, waited));
  Frames(2);
  EXPECT_FALSE(waited);
  request->NotifyDone(marker, true);
  EXPECT_TRUE(request->isDone);
  EXPECT_TRUE(request->success);
  EXPECT_FALSE(request->keepWaiting());
  EXPECT_FLOAT_EQ(request->progress, 1.0f);
  EXPECT_EQ(request->value(), marker);
  EXPECT_EQ(calls, 1);
  // Completion does not have to wake the waiter on the spot, so frames are run before the flag is
  // checked.
  Frames(2);
  EXPECT_TRUE(waited);

  // A second completion, as a script may call it, changes nothing and calls no one.
  request->NotifyDone(engine().CreateGameObject("other"), false);
  EXPECT_TRUE(request->success);
  EXPECT_EQ(request->value(), marker);
  EXPECT_EQ(calls, 1);
  // Nor does one from within the callback.
  auto nested = std::make_shared<Request>();
  int nestedCalls = 0;
  // Completes the request again while the first completion is still calling back. The request must
  // count as done before the callback runs, or the two would call each other without end.
  nested->onDone = [&](engine::Object*) {
    ++nestedCalls;
    nested->NotifyDone(nullptr, false);
  };
  nested->NotifyDone(marker, true);
  EXPECT_EQ(nestedCalls, 1);
  EXPECT_TRUE(nested->success);
  EXPECT_EQ(nested->value(), marker);

  // Done already: the wait ends within its start.
  bool quick = false;
  AssetBundleLoader::CoroutineRunner::Run(waiter(request, quick));
  // No frame has run since Run was called, so waiting on a finished request costs no frame.
  EXPECT_TRUE(quick);
}

}  // namespace
}  // namespace qvtest
