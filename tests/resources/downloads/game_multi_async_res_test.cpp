/*
 * Runs the handle that fetches all registered on-demand bundles in turn, loads each through the
 * loader and reports to one callback. A bundle that loads leaves the GameAsyncRes register, so the
 * register shows what a later run still has to do. Start gives its first report at once; the rest
 * arrives as frames run, which is why the tests step frames until a final state is heard. The two
 * kinds of failure differ: a bundle that does not load is passed over, while one that cannot be
 * downloaded halts the run.
 */
#include "resources/downloads/game_multi_async_res.h"

#include <gtest/gtest.h>

#include "downloads_fixture.h"
#include "engine/core/gameobject.h"

namespace {

using qv::GameAsyncRes;
using qv::GameMultiAsyncRes;
using qvtest::TestBundle;

// One callback report. The index counts the bundles already dealt with and downloadedSize adds up
// their sizes, so the second of three bundles starts with index 1 and the size of the first. The
// defaulted comparison lets tests match a whole report at once.
struct Heard {
  std::string name;
  int32_t state, index, total, currentSize, downloadedSize, totalSize;
  bool operator==(const Heard&) const = default;
};
// Lets gtest print the fields when a comparison of reports fails.
std::ostream& operator<<(std::ostream& os, const Heard& h) {
  return os << "(\"" << h.name << "\", " << h.state << ", " << h.index << ", " << h.total << ", " << h.currentSize
            << ", " << h.downloadedSize << ", " << h.totalSize << ")";
}

class MultiAsyncResTest : public qvtest::DownloadTest {
 protected:
  // The bundles are declared further down but already built here, since member initialisers run
  // before the constructor body.
  MultiAsyncResTest() {
    handle_ = engine().CreateGameObject("Handle")->AddComponent<GameMultiAsyncRes>();
    for (const TestBundle* b : {&a_, &b_, &c_}) Serve(*b);
  }

  // The callback keeps a reference to the vector, so the vector must outlive the run that reports
  // into it.
  static GameMultiAsyncRes::DownloadStateCallback Record(std::vector<Heard>& into) {
    return [&into](const std::string& name, int32_t state, int32_t index, int32_t total, int32_t current,
                   int32_t downloaded, int32_t totalSize) {
      into.push_back({name, state, index, total, current, downloaded, totalSize});
    };
  }
  // State 2 ends a run with success and 3 with failure.
  static bool Final(const std::vector<Heard>& heard) {
    return !heard.empty() && (heard.back().state == 2 || heard.back().state == 3);
  }
  static int CountState(const std::vector<Heard>& heard, int32_t state) {
    return static_cast<int>(
        std::count_if(heard.begin(), heard.end(), [&](const Heard& h) { return h.state == state; }));
  }
  int32_t Total() const { return Size(a_) + Size(b_) + Size(c_); }
  // Changes a copy of b_, so the served bundle stays as built and only its record differs. An
  // empty URL list lets Register fall back to /cdn/b, and an absent hash keeps the real one.
  void RegisterThree(std::vector<std::string> urlsOfB = {}, std::optional<std::string> hashOfB = std::nullopt) {
    TestBundle b = b_;
    if (hashOfB) b.hash = *hashOfB;
    Register(
        {{a_, "Assets/Game/a/x.txt"}, {b, "Assets/Game/b/x.txt", std::move(urlsOfB)}, {c_, "Assets/Game/c/x.txt"}});
  }

  // Belongs to its game object and dangles once a test destroys that object.
  GameMultiAsyncRes* handle_ = nullptr;
  const TestBundle a_ = MakeBundle("a", {{"Assets/Game/a/x.txt", std::string(1000, 'a')}});
  const TestBundle b_ = MakeBundle("b", {{"Assets/Game/b/x.txt", std::string(2000, 'b')}});
  const TestBundle c_ = MakeBundle("c", {{"Assets/Game/c/x.txt", std::string(3000, 'c')}});
};

TEST_F(MultiAsyncResTest, WithNothingRegisteredTheRunSucceedsAtOnce) {
  std::vector<Heard> heard;
  EXPECT_TRUE(handle_->Start(Record(heard), false));
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0], (Heard{"", 2, 0, 0, 0, 0, 0}));
  EXPECT_FALSE(handle_->isPaused());
}

TEST_F(MultiAsyncResTest, EveryBundleIsFetchedAndLoadedInTurnWithTotals) {
  RegisterThree();
  std::vector<Heard> heard;
  EXPECT_TRUE(handle_->Start(Record(heard), false));
  ASSERT_FALSE(heard.empty());
  EXPECT_EQ(heard.front(), (Heard{"a", 1, 0, 3, 0, 0, Total()}));
  ASSERT_TRUE(RunUntil([&] { return Final(heard); }));
  EXPECT_EQ(heard.back(), (Heard{"", 2, 3, 3, 0, Total(), Total()}));
  // Three starts and one end make 4; the assert also guards the indexing below.
  ASSERT_EQ(heard.size(), 4u) << "without the detail flag: once per bundle, then the end";
  EXPECT_EQ(heard[1], (Heard{"b", 1, 1, 3, 0, Size(a_), Total()}));
  EXPECT_EQ(heard[2], (Heard{"c", 1, 2, 3, 0, Size(a_) + Size(b_), Total()}));
  for (const char* name : {"a", "b", "c"}) EXPECT_TRUE(loader_->IsAssetBundleLoaded(name, "Extra")) << name;
  EXPECT_FALSE(GameAsyncRes::IsAsyncEnable());
  for (const char* name : {"a", "b", "c"}) EXPECT_EQ(Hits(name), 1) << name;
}

TEST_F(MultiAsyncResTest, WithTheDetailFlagEveryStateIsHeard) {
  RegisterThree();
  std::vector<Heard> heard;
  handle_->Start(Record(heard), true);
  ASSERT_TRUE(RunUntil([&] { return Final(heard); }));
  EXPECT_EQ(heard.back().state, 2);
  // One report per bundle would give exactly 3, so anything above that was passed on from the
  // downloader.
  EXPECT_GT(CountState(heard, 1), 3) << "the downloader's own DOWNLOADING reports come through";
}

TEST_F(MultiAsyncResTest, ABundleThatDoesNotLoadIsPassedOverAndTheRunEndsFailed) {
  RegisterThree({}, "");  // downloads, but the loader takes no bundle without a hash
  std::vector<Heard> heard;
  handle_->Start(Record(heard), false);
  ASSERT_TRUE(RunUntil([&] { return Final(heard); }));
  // The bundle that was passed over still counts in the index and in the downloaded size: 3 of 3
  // and the full total, though b never loaded.
  EXPECT_EQ(heard.back(), (Heard{"", 3, 3, 3, 0, Total(), Total()})) << "a failed bundle is no success of the run";
  EXPECT_EQ(CountState(heard, 2), 0);
  EXPECT_TRUE(loader_->IsAssetBundleLoaded("a", "Extra"));
  EXPECT_FALSE(loader_->IsAssetBundleLoaded("b", "Extra"));
  EXPECT_TRUE(loader_->IsAssetBundleLoaded("c", "Extra")) << "the run went on after it";
  ASSERT_EQ(GameAsyncRes::GetAll().size(), 1u);
  EXPECT_EQ(GameAsyncRes::GetAll()[0]->bundleName, "b") << "it stays on demand";
  EXPECT_EQ(Hits("b"), 1) << "a load failure is not retried";

  std::vector<Heard> again;
  handle_->Start(Record(again), false);
  ASSERT_TRUE(RunUntil([&] { return Final(again); }));
  EXPECT_EQ(again.front(), (Heard{"b", 1, 0, 1, 0, 0, Size(b_)})) << "a new run takes what is left";
  EXPECT_EQ(again.back().state, 3);
}

TEST_F(MultiAsyncResTest, ADownloadFailingEverywhereIsRetriedThenTheRunStandsStill) {
  RegisterThree({Url("/cdn/", "missing/b")});
  std::vector<Heard> heard;
  handle_->Start(Record(heard), false);
  ASSERT_TRUE(RunUntil([&] { return Final(heard); }));
  // One first attempt and three retries.
  EXPECT_EQ(Hits("missing/b"), 4);
  // Unlike the end of a full run, this report names the bundle. Index 1 and Size(a_) show that a
  // was done, and b's own size is given as the current one.
  EXPECT_EQ(heard.back(), (Heard{"b", 3, 1, 3, Size(b_), Size(a_), Total()}));
  Frames(10);
  EXPECT_EQ(CountState(heard, 3), 1);
  EXPECT_EQ(Hits("c"), 0) << "the run stands still at the failed bundle";
  EXPECT_TRUE(loader_->IsAssetBundleLoaded("a", "Extra"));
}

TEST_F(MultiAsyncResTest, WhilePausedTheCurrentBundleFinishesAndNothingElseHappensUntilResumed) {
  RegisterThree();
  std::vector<Heard> heard;
  handle_->Start(Record(heard), false);
  handle_->Pause();
  EXPECT_TRUE(handle_->isPaused());
  ASSERT_TRUE(RunUntil([&] { return loader_->IsAssetBundleLoaded("a", "Extra"); }));
  Frames(10);
  EXPECT_EQ(heard.size(), 1u) << "nothing is reported while paused";
  EXPECT_EQ(Hits("b"), 0) << "no next download starts";
  // A null record means a has left the register, although the pause kept its end from being
  // reported.
  EXPECT_FALSE(GameAsyncRes::Get("a/x.txt")) << "the finished bundle still counts";

  handle_->set_isPaused(false);  // the property resumes as Resume does
  EXPECT_FALSE(handle_->isPaused());
  // No frame has run since the resume, so the next bundle must have started within the setter.
  ASSERT_GE(heard.size(), 2u);
  EXPECT_EQ(heard[1], (Heard{"b", 1, 1, 3, 0, Size(a_), Total()}));
  ASSERT_TRUE(RunUntil([&] { return Final(heard); }));
  EXPECT_EQ(heard.back().state, 2);
}

TEST_F(MultiAsyncResTest, ResumingWhileTheCurrentDownloadStillRunsStartsNothingNew) {
  // The trickle path sends b only as far as trickle_allowed_ permits, which keeps its download
  // open during the pauses below.
  RegisterThree({Url("/trickle/", "b")});
  std::vector<Heard> heard;
  handle_->Start(Record(heard), false);
  ASSERT_TRUE(RunUntil([&] { return heard.size() >= 2; })) << "b is downloading";
  handle_->Pause();
  handle_->Resume();
  EXPECT_EQ(heard.size(), 2u);
  handle_->set_isPaused(true);
  // Pausing twice must not need two resumes.
  handle_->set_isPaused(true);
  EXPECT_TRUE(handle_->isPaused());
  handle_->Resume();
  trickle_allowed_ = 1000;
  ASSERT_TRUE(RunUntil([&] { return Final(heard); }));
  EXPECT_EQ(heard.back().state, 2);
  // One start each for a, b and c; a second start of b would make it 4.
  EXPECT_EQ(CountState(heard, 1), 3) << "b was not started twice";
}

TEST_F(MultiAsyncResTest, ClearStopsTheRunAndLateAnswersOfItAreIgnored) {
  RegisterThree();
  std::vector<Heard> heard;
  handle_->Start(Record(heard), false);
  handle_->Clear();
  // Gives the abandoned transfer of a time to reach the cache. Whether it gets there is not
  // asserted, only that no report, load or next download follows.
  RunUntil([&] { return Cached(a_); });
  Frames(10);
  EXPECT_EQ(heard.size(), 1u);
  EXPECT_FALSE(loader_->IsAssetBundleLoaded("a", "Extra")) << "the cleared run loads nothing";
  EXPECT_EQ(Hits("b"), 0);

  std::vector<Heard> replaced, events;
  handle_->Start(Record(replaced), false);
  // The new run starts with a again, because the cleared one never loaded it. That start went to
  // the first callback, and without the detail flag the next report is the start of b.
  handle_->SetDownloadEvent(Record(events), false);
  ASSERT_TRUE(RunUntil([&] { return Final(events); }));
  EXPECT_EQ(replaced.size(), 1u) << "the replaced callback heard only the start";
  EXPECT_EQ(events.back().state, 2);
  EXPECT_EQ(events.front().name, "b") << "after SetDownloadEvent the next bundle is heard afresh";
}

TEST_F(MultiAsyncResTest, ADestroyedHandleStopsItsRun) {
  RegisterThree();
  std::vector<Heard> heard;
  handle_->Start(Record(heard), false);
  // Destroys the component along with its object, so handle_ must not be used from here on.
  engine::DestroyImmediate(handle_->gameObject());
  RunUntil([&] { return Cached(a_); });
  Frames(10);
  EXPECT_EQ(heard.size(), 1u);
  EXPECT_EQ(Hits("b"), 0);
}

}  // namespace
