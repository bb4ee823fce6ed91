/*
 * Runs fetches of a single on-demand asset through a GameSingleAsyncRes component and checks the
 * state, progress and size it reports on the way. A test usually puts a path on the register,
 * calls Start with a recorder, then runs frames until the recording ends in a final state. Two
 * listeners are compared: the callback given to Start belongs to one fetch, while the one given to
 * SetDownloadEvent stays on the handle across fetches and also hears stops. In the recordings, 1
 * is DOWNLOADING, 2 is SUCCESS, 3 is failure and 4 is STOP.
 */
#include "resources/downloads/game_single_async_res.h"

#include <gtest/gtest.h>

#include "downloads_fixture.h"
#include "engine/assets/text_asset.h"
#include "engine/core/gameobject.h"

namespace {

using qv::GameAsyncRes;
using qv::GameSingleAsyncRes;
using qvtest::TestBundle;

// One call of the state callback. Calls are kept in order of arrival, so a test can check the
// first, the last and the number of each state.
struct Heard {
  int32_t state;
  float progress;
  int32_t size;
};

class SingleAsyncResTest : public qvtest::DownloadTest {
 protected:
  // The object owns the component, so handle_ is a plain pointer that is no longer valid once that
  // object is destroyed.
  SingleAsyncResTest() { handle_ = engine().CreateGameObject("Handle")->AddComponent<GameSingleAsyncRes>(); }

  // The returned callback holds a reference to the vector, so the vector must outlive every report
  // the fetch can still make.
  static GameSingleAsyncRes::DownloadStateCallback Record(std::vector<Heard>& into) {
    return [&into](int32_t state, float progress, int32_t size) { into.push_back({state, progress, size}); };
  }
  // Looks at the last report only. STOP does not count as final, so a wait on this would not end
  // for a fetch that was merely stopped.
  static bool Final(const std::vector<Heard>& heard) {
    return !heard.empty() && (heard.back().state == 2 || heard.back().state == 3);
  }
  static int CountState(const std::vector<Heard>& heard, int32_t state) {
    return static_cast<int>(
        std::count_if(heard.begin(), heard.end(), [&](const Heard& h) { return h.state == state; }));
  }

  GameSingleAsyncRes* handle_ = nullptr;
  const TestBundle ui_ = MakeBundle("ui", {{"Assets/Game/ui/a.txt", std::string(3000, 'a')}}, false);
};

TEST_F(SingleAsyncResTest, AnAssetThatIsNotOnDemandFailsAtOnce) {
  std::vector<Heard> heard;
  // The recording is checked with no frame run in between, so the failure has to be reported
  // inside Start itself.
  EXPECT_FALSE(handle_->Start("ui/a.txt", Record(heard), 0)) << "nothing registered";
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0].state, 3);
  EXPECT_EQ(heard[0].progress, 0.f);
  EXPECT_EQ(heard[0].size, 0);

  Register({{ui_, "Assets/Game/ui/a.txt"}});
  std::vector<Heard> other;
  // Having the bundle on the register is not enough: the lookup goes by asset path, and this path
  // was not registered.
  EXPECT_FALSE(handle_->Start("ui/other.txt", Record(other), 0));
  ASSERT_EQ(other.size(), 1u);
  EXPECT_EQ(other[0].state, 3);
}

TEST_F(SingleAsyncResTest, AFetchDownloadsLoadsAndUnregistersTheBundle) {
  Serve(ui_);
  Register({{ui_, "Assets/Game/ui/a.txt"}});
  std::vector<Heard> heard, events;
  // The event must be set before Start to hear the first DOWNLOADING report. False asks for the
  // short form, in which repeated progress is left out.
  handle_->SetDownloadEvent(Record(events), false);
  EXPECT_TRUE(handle_->Start("ui/a.txt", Record(heard), 0));
  ASSERT_TRUE(RunUntil([&] { return Final(heard); }));
  EXPECT_EQ(heard.front().state, 1);
  EXPECT_EQ(heard.back().state, 2);
  EXPECT_EQ(heard.back().progress, 1.f);
  // The reported size is that of the whole bundle, not of the 3000 characters of text in it.
  EXPECT_EQ(heard.back().size, Size(ui_));
  EXPECT_EQ(CountState(heard, 2), 1);

  EXPECT_TRUE(loader_->IsAssetBundleLoaded("ui", "Extra"));
  EXPECT_EQ(loader_->LoadRes<engine::TextAsset>("ui/a.txt")->text(), std::string(3000, 'a'));
  // Success takes the path off the register. It was the only entry, so on-demand loading as a
  // whole is now off too.
  EXPECT_EQ(GameAsyncRes::Get("ui/a.txt"), nullptr);
  EXPECT_FALSE(GameAsyncRes::IsAsyncEnable());
  EXPECT_TRUE(log_.Contains("SingleAsnycRes Download State [ui] [DOWNLOADING] [0] [0]"));
  EXPECT_TRUE(log_.Contains("SingleAsnycRes Download State [ui] [SUCCESS] [1] [" + std::to_string(Size(ui_)) + "]"));

  ASSERT_GE(events.size(), 2u);
  EXPECT_EQ(CountState(events, 1), 1) << "without the detail flag a DOWNLOADING run is heard once";
  EXPECT_EQ(events.back().state, 2);

  // A second final report could only come in later frames, so some are run before counting again.
  Frames(5);
  EXPECT_EQ(CountState(heard, 2), 1) << "one final state only";
}

TEST_F(SingleAsyncResTest, TheDetailedDownloadEventHearsEveryProgressStep) {
  Serve(ui_);
  // The third field lists the addresses to download from. This one hands out the bundle in pieces,
  // as far as trickle_allowed_ permits.
  Register({{ui_, "Assets/Game/ui/a.txt", {Url("/trickle/", "ui")}}});
  std::vector<Heard> heard, events;
  handle_->SetDownloadEvent(Record(events), true);
  handle_->Start("ui/a.txt", Record(heard), 0);
  for (int piece = 1; piece <= 3; ++piece) {
    // Read before the allowance grows, so that the report caused by the new piece is sure to count
    // as new.
    const size_t before = heard.size();
    trickle_allowed_ = piece;
    ASSERT_TRUE(RunUntil([&] { return heard.size() > before; })) << "piece " << piece;
  }
  trickle_allowed_ = 1000;
  ASSERT_TRUE(RunUntil([&] { return Final(heard); }));
  EXPECT_EQ(heard.back().state, 2);
  EXPECT_GE(CountState(heard, 1), 4) << "the caller hears every step";
  // With the detail flag the event hears as many DOWNLOADING reports as the caller; without it, a
  // whole run counts as one.
  EXPECT_EQ(CountState(events, 1), CountState(heard, 1));
}

TEST_F(SingleAsyncResTest, ADownloadThatFailsEverywhereIsTriedFourTimesThenReportedOnce) {
  // The only address leads to a file the server does not have, so every attempt fails.
  Register({{ui_, "Assets/Game/ui/a.txt", {Url("/cdn/", "missing/ui")}}});
  std::vector<Heard> heard, events;
  handle_->SetDownloadEvent(Record(events), false);
  EXPECT_TRUE(handle_->Start("ui/a.txt", Record(heard), 0));
  ASSERT_TRUE(RunUntil([&] { return Final(heard); }));
  EXPECT_EQ(Hits("missing/ui"), 4) << "one attempt and three retries";
  EXPECT_EQ(heard.back().state, 3);
  EXPECT_EQ(heard.back().progress, 0.f);
  EXPECT_EQ(heard.back().size, 0);
  EXPECT_EQ(CountState(heard, 3), 1);
  EXPECT_GE(CountState(heard, 1), 4) << "each attempt reports its DOWNLOADING run";
  // Attempts one to three each end in STOP because a retry follows. The fourth has no retry left
  // and ends in state 3, which gives three STOPs for four hits.
  EXPECT_EQ(CountState(events, 4), 3) << "the event sees STOP before each retry";
  EXPECT_EQ(events.back().state, 3);
  EXPECT_NE(GameAsyncRes::Get("ui/a.txt"), nullptr) << "still on demand";
  Frames(5);
  EXPECT_EQ(Hits("missing/ui"), 4);
}

TEST_F(SingleAsyncResTest, APackagedBundleLoadsFromItsCopyAfterTheDownloadAndAMissingCopyFails) {
  Serve(ui_);
  // The empty list names no address of its own, and "Package" makes the load use the packaged
  // copy, although the bundle is still downloaded first.
  Register({{ui_, "Assets/Game/ui/a.txt", {}, "Package"}});
  std::vector<Heard> missing;
  handle_->Start("ui/a.txt", Record(missing), 0);
  ASSERT_TRUE(RunUntil([&] { return Final(missing); }));
  EXPECT_EQ(missing.back().state, 3) << "downloaded, but there is no packaged copy to load";
  EXPECT_EQ(Hits("ui"), 1) << "a load failure is not retried";
  EXPECT_NE(GameAsyncRes::Get("ui/a.txt"), nullptr);

  Package(ui_);
  std::vector<Heard> heard;
  // The failed fetch left the path on the register, so the same handle can start it again now that
  // the copy exists.
  handle_->Start("ui/a.txt", Record(heard), 0);
  ASSERT_TRUE(RunUntil([&] { return Final(heard); }));
  EXPECT_EQ(heard.back().state, 2);
  EXPECT_TRUE(log_.Contains("LoadAssetBundleFromFile Name[ui]"));
  EXPECT_TRUE(loader_->IsAssetBundleLoaded("ui", "Extra"));
}

TEST_F(SingleAsyncResTest, StopDetachesTheFetchWhileItsDownloadGoesOn) {
  Serve(ui_);
  Register({{ui_, "Assets/Game/ui/a.txt"}});
  std::vector<Heard> heard, events;
  handle_->SetDownloadEvent(Record(events), false);
  handle_->Start("ui/a.txt", Record(heard), 0);
  // Read before Stop, so that a report made to the caller by Stop itself would be noticed as well.
  const size_t before = heard.size();
  handle_->Stop();
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back().state, 4);
  EXPECT_EQ(events.back().progress, 0.f);
  // The bundle still reaches the cache: Stop only cuts the handle off from the download.
  ASSERT_TRUE(RunUntil([&] { return Cached(ui_); }));
  Frames(5);
  EXPECT_EQ(heard.size(), before) << "the caller hears nothing more";
  EXPECT_EQ(CountState(events, 4), 1);
  handle_->Stop();
  EXPECT_EQ(CountState(events, 4), 1) << "nothing to stop";
}

TEST_F(SingleAsyncResTest, ALoadThatEndsAfterAStopReportsNothingButTheBundleLeavesTheRegister) {
  Serve(ui_);
  Package(ui_);
  Register({{ui_, "Assets/Game/ui/a.txt", {}, "Package"}});
  std::vector<Heard> heard;
  handle_->Start("ui/a.txt", Record(heard), 0);
  qv::GameResDownloader* downloader = qv::GameResDownloader::GetOrCreateDownloader("SingleAsync");
  // The download has finished; the load of the packaged copy runs over the next frames.
  ASSERT_TRUE(RunUntil([&] { return downloader->GetTask(1) == nullptr; }));
  // The load must still be running here, otherwise Stop would come too late to test anything.
  ASSERT_FALSE(loader_->IsAssetBundleLoaded("ui", "Extra"));
  handle_->Stop();
  const size_t before = heard.size();
  ASSERT_TRUE(RunUntil([&] { return loader_->IsAssetBundleLoaded("ui", "Extra"); }));
  Frames(3);
  EXPECT_EQ(heard.size(), before);
  // Leaving the register depends on the finished load, not on a handle that is still listening.
  EXPECT_EQ(GameAsyncRes::Get("ui/a.txt"), nullptr);
}

TEST_F(SingleAsyncResTest, AStartReplacesTheFetchInHandAndADestroyedHandleHearsNothing) {
  Serve(ui_);
  // The first address stalls, which keeps the first fetch unfinished when the second Start
  // arrives. The second address lets the download finish later.
  Register({{ui_, "Assets/Game/ui/a.txt", {Url("/stall/", "ui"), Url("/cdn/", "ui")}}});
  std::vector<Heard> first, second, events;
  handle_->SetDownloadEvent(Record(events), false);
  handle_->Start("ui/a.txt", Record(first), 0);
  const size_t heardFirst = first.size();
  handle_->Start("ui/a.txt", Record(second), 0);
  EXPECT_EQ(CountState(events, 4), 1) << "the earlier fetch was stopped";
  Frames(3);
  EXPECT_EQ(first.size(), heardFirst);
  EXPECT_FALSE(second.empty());

  // Takes the component along with its object, so handle_ must not be used below this line.
  engine::DestroyImmediate(handle_->gameObject());
  const size_t heardSecond = second.size();
  ASSERT_TRUE(RunUntil([&] { return Cached(ui_); }, 0.5)) << "the download goes on without its handle";
  Frames(3);
  EXPECT_EQ(second.size(), heardSecond);
}

TEST_F(SingleAsyncResTest, AHandleOnAnObjectThatWasNeverActiveStillFetches) {
  Serve(ui_);
  Register({{ui_, "Assets/Game/ui/a.txt"}});
  engine::GameObject* cold = engine().CreateGameObject("Cold");
  // Deactivated before the component is added, so the component has never been on an active object
  // when Start is called.
  cold->SetActive(false);
  auto* handle = cold->AddComponent<GameSingleAsyncRes>();
  std::vector<Heard> heard;
  EXPECT_TRUE(handle->Start("ui/a.txt", Record(heard), 0));
  EXPECT_FALSE(cold->activeSelf()) << "activated and deactivated again";
  // The object is inactive during these frames, so the fetch must advance without it.
  ASSERT_TRUE(RunUntil([&] { return Final(heard); }));
  EXPECT_EQ(heard.back().state, 2);
}

}  // namespace
