/*
 * Drives a named downloader through real transfers from the loopback server and judges it by the
 * reports its callback recorded, the hits the server counted and the files left in the bundle
 * cache. One task runs at a time; the others wait, and the end or cancellation of the running one
 * starts the next. A task reports as soon as it begins, while its later reports need frames, so
 * the tests step frames and choose their length to control the time-out. The cache's compression
 * switch is shared state: a video download turns it off, and it has to be on again however that
 * download ends.
 */
#include "resources/downloads/game_res_downloader.h"

#include <gtest/gtest.h>

#include <functional>

#include "downloads_fixture.h"
#include "engine/core/gameobject.h"
#include "resources/game_web_request.h"

namespace {

using qv::GameResDownloader;
using qv::GameResDownloadState;
using qvtest::TaskReport;
using qvtest::TestBundle;

// Callbacks get the state as a plain number. 1 means running, and Ended treats everything from 2
// up as the end of a task.
constexpr int32_t kSuccess = 2;
constexpr int32_t kFailed = 3;
constexpr int32_t kCancel = 6;

class DownloaderTest : public qvtest::DownloadTest {
 protected:
  // Tests that ask for task 1 by number rely on this downloader being new, because ids count up
  // from 1 for each downloader.
  DownloaderTest() { downloader_ = GameResDownloader::GetOrCreateDownloader("Test"); }

  // Passes the real file size and records into the caller's vector by reference, so that vector
  // must outlive the task or the task must be cancelled first. The time-out is in seconds.
  int32_t StartTask(const TestBundle& b, std::vector<std::string> urls, std::vector<TaskReport>& reports,
                    int32_t timeOut = 10, bool immediately = false) {
    return downloader_->Start(b.name, std::move(urls), b.hash, Size(b), Record(reports), timeOut, immediately);
  }
  // The seconds are the length of each frame. With 0.0 the frames still let the transfer proceed
  // but add nothing to the time-out.
  bool RunUntilEnded(const std::vector<TaskReport>& reports, double seconds = 1.0 / 60.0) {
    return RunUntil([&] { return Ended(reports); }, seconds);
  }

  GameResDownloader* downloader_ = nullptr;
  // Compressible, so that a copy stored with inflated payloads is much larger than the file.
  const TestBundle ui_ = MakeBundle("ui", {{"Assets/Game/ui/a.txt", std::string(3000, 'a')}}, false);
  // 20000 equal bytes pack into far less than 20000, so the size of the cached file tells whether
  // its payload was stored inflated.
  const TestBundle video_ = MakeBundle("video_intro", {{"Assets/Game/video/a.bytes", std::string(20000, 'v')}});
  const TestBundle maps_ = MakeBundle("maps", {{"Assets/Game/maps/a.bytes", std::string(20000, 'm')}});
};

TEST_F(DownloaderTest, ADownloadReportsItsRunAndLeavesTheBundleInTheCacheUnloaded) {
  Serve(ui_);
  std::vector<TaskReport> reports;
  const std::string url = Url("/cdn/", "ui");
  EXPECT_EQ(StartTask(ui_, {url}, reports), 1) << "the first task of a new downloader";
  ASSERT_FALSE(reports.empty()) << "the first report comes within the start";
  EXPECT_EQ(reports.front().state, 1);
  EXPECT_EQ(reports.front().progress, 0.f);
  EXPECT_EQ(reports.front().count, 1);
  EXPECT_EQ(downloader_->GetTask(1)->state, GameResDownloadState::DOWNLOADING);

  ASSERT_TRUE(RunUntilEnded(reports));
  const TaskReport last = reports.back();
  EXPECT_EQ(last.state, kSuccess);
  EXPECT_EQ(last.progress, 1.f);
  EXPECT_EQ(last.size, Size(ui_));
  EXPECT_EQ(last.count, 1) << "the finishing task still counts";
  EXPECT_EQ(downloader_->GetTask(1), nullptr) << "finished tasks are no longer listed";
  EXPECT_TRUE(Cached(ui_));
  EXPECT_FALSE(loader_->IsAssetBundleLoaded("ui", "Main"));
  // An empty request cache shows that the finished task gave its web request back.
  EXPECT_TRUE(qv::GameWebRequest::_requestCache().empty());
  const std::string size = std::to_string(Size(ui_));
  EXPECT_TRUE(log_.Contains("Download ui From " + url + " Size[" + size + "]"));
  EXPECT_TRUE(log_.Contains("Download Result ui From " + url + " Error[] True"));
  EXPECT_TRUE(log_.Contains("Download Success ui From " + url + " Size[" + size + "]"));

  std::vector<TaskReport> again;
  // Same name and hash as before, so the task succeeds from the cache and the hit count stays at
  // 1.
  StartTask(ui_, {url}, again);
  ASSERT_TRUE(RunUntilEnded(again));
  EXPECT_EQ(again.back().state, kSuccess);
  EXPECT_EQ(Hits("ui"), 1) << "a cached version needs no transfer";
}

TEST_F(DownloaderTest, FailingUrlsAreLoggedAndSkippedAndATaskWithoutAGoodOneFails) {
  Serve(ui_);
  std::vector<TaskReport> fallback;
  const std::string missing = Url("/cdn/", "gone/ui");
  StartTask(ui_, {missing, Url("/cdn/", "ui")}, fallback);
  ASSERT_TRUE(RunUntilEnded(fallback));
  EXPECT_EQ(fallback.back().state, kSuccess);
  EXPECT_TRUE(log_.Contains("Failed To Download ui From " + missing + " Error["));
  EXPECT_EQ(std::count_if(fallback.begin(), fallback.end(), [](const TaskReport& r) { return r.progress == 0.f; }), 2)
      << "each URL starts with a report of progress 0";

  std::vector<TaskReport> none;
  // maps_ is not served in this test, so both URLs fail and each is tried once.
  StartTask(maps_, {Url("/cdn/", "a/maps"), Url("/cdn/", "b/maps")}, none);
  ASSERT_TRUE(RunUntilEnded(none));
  EXPECT_EQ(none.back().state, kFailed);
  EXPECT_EQ(none.back().size, Size(maps_));
  EXPECT_EQ(Hits("a/maps"), 1);
  EXPECT_EQ(Hits("b/maps"), 1) << "nothing is retried here";

  std::vector<TaskReport> empty;
  StartTask(ui_, {}, empty);
  // No frame has run since the start, so the failure must have been reported inside it.
  ASSERT_EQ(empty.size(), 1u) << "an empty list fails within the start";
  EXPECT_EQ(empty.back().state, kFailed);
}

TEST_F(DownloaderTest, ABodyThatStopsMidwayIsAbandonedAfterItsTimeOutEvenWhileTheGameIsPaused) {
  // Stops scaled time. The time-out still has to run, so it must be counted in unscaled time.
  engine().set_timeScale(0);
  Serve(ui_);
  trickle_allowed_ = 1;  // the first piece, then nothing
  std::vector<TaskReport> reports;
  const std::string trickle = Url("/trickle/", "ui");
  StartTask(ui_, {trickle, Url("/cdn/", "ui")}, reports, 2);
  // Frames of no time while the server works: only the steps below count towards the time-out,
  // however slowly the server answers.
  const float firstPiece = static_cast<float>(static_cast<double>(kTricklePiece) / static_cast<double>(Size(ui_)));
  ASSERT_LT(firstPiece, 1.f);
  // Compares floats for equality, which works because firstPiece is divided in double and then
  // narrowed, matching the reported value exactly.
  ASSERT_TRUE(RunUntil([&] { return !reports.empty() && reports.back().progress == firstPiece; }, 0.0))
      << "the first piece moves the progress";
  // The trickle URL has been asked already, so this count covers the fetch under /cdn/ alone and
  // shows that the fallback has not begun.
  EXPECT_EQ(Hits("ui"), 0);

  // The steps add up to 1.5 s, then 1.9 s, then 2.1 s, so the 2 s limit is crossed only by the
  // third one.
  Frames(1, 1.5);
  Frames(1, 0.4);
  EXPECT_FALSE(log_.Contains("Failed To Download")) << "1.9 s without progress is within the time-out";
  EXPECT_EQ(Hits("ui"), 0);
  Frames(1, 0.2);
  EXPECT_TRUE(log_.Contains("Failed To Download ui From " + trickle + " Error[]"))
      << "abandoned once 2 s of unscaled time passed without progress; a stall has no error text";
  EXPECT_TRUE(log_.Contains("Download Result ui From " + trickle + " Error[] False"));
  // Zero-length frames keep the second URL from timing out, however long the server takes.
  ASSERT_TRUE(RunUntilEnded(reports, 0.0));
  EXPECT_EQ(reports.back().state, kSuccess) << "the next URL served it";
  EXPECT_EQ(Hits("ui"), 1);
}

TEST_F(DownloaderTest, WithoutATimeOutAStalledBodyIsWaitedForUntilItMovesAgain) {
  trickle_allowed_ = 1;
  Serve(ui_);
  std::vector<TaskReport> reports;
  StartTask(ui_, {Url("/trickle/", "ui")}, reports, 0);
  ASSERT_TRUE(RunUntil([&] { return reports.size() >= 2; }));
  // Sixty frames of one second are six times the 10 s that StartTask uses by default, yet a
  // time-out of 0 means no limit.
  Frames(60, 1.0);
  EXPECT_FALSE(Ended(reports)) << "a minute without progress";
  trickle_allowed_ = 1000;
  ASSERT_TRUE(RunUntilEnded(reports));
  EXPECT_EQ(reports.back().state, kSuccess);
}

TEST_F(DownloaderTest, ASlowBodyThatKeepsMovingReportsScaledProgressAndIsNeverAbandoned) {
  Serve(ui_);
  std::vector<TaskReport> reports;
  const int32_t totalSize = 1000;  // the caller's idea of the size, not the bytes received
  downloader_->Start("ui", {Url("/trickle/", "ui")}, ui_.hash, totalSize, Record(reports), 2, false);
  // Rounds up, so a last partial piece counts: with pieces of 100 bytes, 450 bytes would give (450
  // + 99) / 100 = 5.
  const int pieces = static_cast<int>((ui_.bytes.size() + kTricklePiece - 1) / kTricklePiece);
  ASSERT_GE(pieces, 5);
  // Each round releases one more piece, waits for a report and then lets 1.5 s pass. Five rounds
  // already make 7.5 s, far beyond the 2 s limit, so the task survives only if the limit is
  // measured from the last progress and not from the start.
  for (int piece = 1; piece <= pieces && !Ended(reports); ++piece) {
    const size_t before = reports.size();
    trickle_allowed_ = piece;
    ASSERT_TRUE(RunUntil([&] { return reports.size() > before; })) << "piece " << piece;
    Frames(1, 1.5);  // slow, but never 2 s without progress
  }
  ASSERT_TRUE(RunUntilEnded(reports));
  EXPECT_EQ(reports.back().state, kSuccess);
  EXPECT_EQ(reports.back().size, totalSize);
  float previous = 0;
  // Leaves out the first report, whose progress is 0, and the last, which is the final one.
  for (size_t i = 1; i + 1 < reports.size(); ++i) {
    const TaskReport& r = reports[i];
    EXPECT_GT(r.progress, previous) << "only changes are reported";
    // The size is the progress scaled to the caller's total and cut to a whole number: 0.3333 of
    // 1000 gives 333.
    EXPECT_EQ(r.size, static_cast<int32_t>(r.progress * totalSize));
    previous = r.progress;
  }
  EXPECT_GE(reports.size(), static_cast<size_t>(pieces)) << "progress is reported as it moves";
}

TEST_F(DownloaderTest, TasksQueueAndAnImmediateOneDisplacesTheRunningTask) {
  Serve(ui_);
  Serve(maps_);
  std::vector<TaskReport> a, b, c;
  // The stall URL never completes, so this task holds the running place until it is displaced or
  // cancelled.
  const int32_t idA = StartTask(ui_, {Url("/stall/", "ui")}, a);
  const int32_t idB = StartTask(maps_, {Url("/cdn/", "maps")}, b);
  EXPECT_EQ(idB, 2);
  Frames(3);
  EXPECT_EQ(downloader_->GetTask(idB)->state, GameResDownloadState::WAITING);
  EXPECT_TRUE(b.empty());

  const int32_t idC = StartTask(ui_, {Url("/cdn/", "ui")}, c, 10, true);
  EXPECT_EQ(downloader_->GetTask(idA)->state, GameResDownloadState::WAITING) << "the displaced task waits again";
  EXPECT_EQ(downloader_->GetTask(idC)->state, GameResDownloadState::DOWNLOADING);
  // Taken after the displacement, so the entry at this index is the first report of the restarted
  // task.
  const size_t aBefore = a.size();
  ASSERT_TRUE(RunUntilEnded(c));
  EXPECT_EQ(c.back().state, kSuccess);
  // The finishing task and the two waiting ones make 3.
  EXPECT_EQ(c.back().count, 3);
  ASSERT_GT(a.size(), aBefore) << "the displaced task starts again from its first URL";
  EXPECT_EQ(a[aBefore].state, 1);
  EXPECT_EQ(a[aBefore].progress, 0.f);
  // The displaced task comes before maps, which was queued after it and has still heard nothing.
  EXPECT_EQ(downloader_->GetTask(idA)->state, GameResDownloadState::DOWNLOADING);
  EXPECT_TRUE(b.empty());

  EXPECT_TRUE(downloader_->CancelTask(idA));
  EXPECT_EQ(a.back().state, kCancel);
  EXPECT_EQ(downloader_->GetTask(idB)->state, GameResDownloadState::DOWNLOADING) << "the next one starts";
  ASSERT_TRUE(RunUntilEnded(b));
  EXPECT_EQ(b.back().state, kSuccess);
  // The other two tasks have ended by now, so the last one counts only itself.
  EXPECT_EQ(b.back().count, 1);
}

TEST_F(DownloaderTest, CancellingAWaitingTaskIsSilentAndUnknownTasksAreNotFound) {
  std::vector<TaskReport> running, waiting, byName;
  StartTask(ui_, {Url("/stall/", "ui")}, running);
  const int32_t waitingId = StartTask(maps_, {Url("/cdn/", "maps")}, waiting);
  StartTask(video_, {Url("/cdn/", "video_intro")}, byName);
  EXPECT_TRUE(downloader_->CancelTask(waitingId));
  // The first call already removed the task, so its id is unknown now.
  EXPECT_FALSE(downloader_->CancelTask(waitingId));
  EXPECT_FALSE(downloader_->CancelTask(999));
  EXPECT_FALSE(downloader_->CancelTask(std::string("nothing")));
  EXPECT_TRUE(downloader_->CancelTask(std::string("video_intro")));
  Frames(3);
  EXPECT_TRUE(waiting.empty());
  EXPECT_TRUE(byName.empty());
  EXPECT_TRUE(downloader_->CancelTask(std::string("ui")));
  // Only the running task hears its cancellation; the two waiting ones went without a report.
  EXPECT_EQ(running.back().state, kCancel);
  EXPECT_EQ(downloader_->GetTask(1), nullptr);
}

TEST_F(DownloaderTest, AnUnboundTaskIsNoLongerHeardButItsDownloadGoesOn) {
  Serve(ui_);
  std::vector<TaskReport> reports;
  const int32_t id = StartTask(ui_, {Url("/cdn/", "ui")}, reports);
  downloader_->UnBindTask(id);
  const size_t heard = reports.size();
  ASSERT_TRUE(RunUntil([&] { return Cached(ui_); }));
  // The bundle can be in the cache before the task is closed. Waiting until the task is gone gives
  // a final report the chance to arrive, so the count below would reveal it.
  RunUntil([&] { return downloader_->GetTask(id) == nullptr; });
  EXPECT_EQ(reports.size(), heard);
}

TEST_F(DownloaderTest, CancelAllDropsEveryTaskWithoutAReport) {
  std::vector<TaskReport> a, b;
  StartTask(ui_, {Url("/stall/", "ui")}, a);
  StartTask(maps_, {Url("/stall/", "maps")}, b);
  // Counted before CancelAll, so even a cancel report sent from within that call would show.
  // CancelTask, by contrast, does report the cancellation of a running task.
  const size_t heard = a.size();
  downloader_->CancelAll();
  Frames(5);
  EXPECT_EQ(a.size(), heard);
  EXPECT_TRUE(b.empty());
  EXPECT_EQ(downloader_->GetTask(1), nullptr);
  EXPECT_EQ(downloader_->GetTask(2), nullptr);
  EXPECT_TRUE(qv::GameWebRequest::_requestCache().empty()) << "the running request was released";
}

TEST_F(DownloaderTest, VideoBundlesAreCachedUncompressedAndOthersCompressed) {
  Serve(video_);
  Serve(maps_);
  for (const TestBundle* b : {&video_, &maps_}) {
    std::vector<TaskReport> reports;
    StartTask(*b, {Url("/cdn/", b->name)}, reports);
    // Checked right after the start, before any frame: the switch goes off as a video task begins
    // and stays on for the other bundle.
    EXPECT_EQ(cache().compressionEnabled(), b == &maps_) << b->name;
    ASSERT_TRUE(RunUntilEnded(reports));
    EXPECT_EQ(reports.back().state, kSuccess);
    EXPECT_TRUE(cache().compressionEnabled()) << "switched on again after " << b->name;
  }
  // The inflated payload alone is 20000 bytes, and the bundle's own data comes on top.
  EXPECT_GT(std::filesystem::file_size(CacheFile(video_)), 20000u) << "stored with its payload inflated";
  EXPECT_LT(std::filesystem::file_size(CacheFile(maps_)), 20000u) << "stored as built";
}

TEST_F(DownloaderTest, TheCompressionSwitchIsRestoredHoweverAVideoDownloadEnds) {
  struct Case {
    const char* name;
    // Ends or displaces the video task in one particular way; the cases that do not need the id
    // ignore it.
    std::function<void(int32_t id)> stop;
  };
  const Case cases[] = {
      {"cancel by id", [this](int32_t id) { downloader_->CancelTask(id); }},
      {"cancel by name", [this](int32_t) { downloader_->CancelTask(std::string("video_intro")); }},
      {"cancel all", [this](int32_t) { downloader_->CancelAll(); }},
      {"displaced",
       [this](int32_t) { downloader_->Start("maps", {Url("/stall/", "maps")}, maps_.hash, 1, nullptr, 10, true); }},
      {"downloader destroyed",
       [this](int32_t) {
         GameResDownloader::Destroy("Test");
         // Runs a frame between the destruction and the new request, then replaces downloader_,
         // because the old pointer must not be used again.
         Frames(1);
         downloader_ = GameResDownloader::GetOrCreateDownloader("Test");
       }},
  };
  for (const Case& c : cases) {
    std::vector<TaskReport> reports;
    const int32_t id = StartTask(video_, {Url("/stall/", "video_intro")}, reports);
    Frames(2);
    // Without this the check after the stop would prove nothing, since the switch might never have
    // been off.
    ASSERT_FALSE(cache().compressionEnabled()) << c.name;
    c.stop(id);
    EXPECT_TRUE(cache().compressionEnabled()) << c.name;
    // Empties the queue for the next case. After the displacement both the stalled maps task and
    // the waiting video task are still there.
    downloader_->CancelAll();
  }
}

TEST_F(DownloaderTest, ATruncatedBundleInTheCacheIsFetchedAfresh) {
  Serve(ui_);
  // Half a file at the path of the right version is enough for IsVersionCached to say yes, so the
  // downloader has to look further than that answer.
  qvtest::WriteFile(CacheFile(ui_), ui_.bytes.substr(0, ui_.bytes.size() / 2));
  ASSERT_TRUE(Cached(ui_));
  std::vector<TaskReport> reports;
  StartTask(ui_, {Url("/cdn/", "ui")}, reports);
  ASSERT_TRUE(RunUntilEnded(reports));
  EXPECT_EQ(reports.back().state, kSuccess);
  EXPECT_EQ(Hits("ui"), 1) << "the broken copy was not taken for the bundle";
  EXPECT_TRUE(LoadFromUrls(ui_, {Url("/cdn/", "ui")}).ok);
  EXPECT_EQ(Hits("ui"), 1) << "the good copy now in the cache loads";
}

TEST_F(DownloaderTest, CallbacksMayCancelRestartOrDestroyTheDownloaderFromInsideAReport) {
  Serve(ui_);
  {
    int heard = 0;
    downloader_->Start(
        "ui", {Url("/cdn/", "ui")}, ui_.hash, 1,
        [&](int32_t, float, int32_t, int32_t) {
          ++heard;
          // The first report comes from inside Start, so the task list is emptied while the
          // downloader is still starting that very task.
          downloader_->CancelAll();
        },
        10, false);
    Frames(10);
    EXPECT_EQ(heard, 1) << "nothing after the cancel";
  }
  {
    // A retry from inside the final report, as the on-demand handles do.
    std::vector<int32_t> states;
    int tries = 0;
    // Held in a std::function so that the callback can call it again. It is captured by reference
    // and must live until the last try has ended.
    std::function<void()> start = [&] {
      downloader_->Start(
          "ui", {Url("/cdn/", tries < 2 ? "missing/ui" : "ui")}, ui_.hash, 1,
          [&](int32_t state, float, int32_t, int32_t) {
            states.push_back(state);
            // The first failure raises tries to 1 and the second to 2; both start again. The third
            // start sees tries at 2, picks the good URL and succeeds, which leaves two failures in
            // the list.
            if (state == kFailed && ++tries <= 2) start();
          },
          10, true);
    };
    start();
    ASSERT_TRUE(RunUntil([&] { return !states.empty() && states.back() == kSuccess; }));
    EXPECT_EQ(std::count(states.begin(), states.end(), kFailed), 2);
    Frames(3);
    EXPECT_EQ(states.back(), kSuccess);
  }
  {
    int heard = 0;
    downloader_->Start(
        "ui", {Url("/stall/", "ui")}, ui_.hash, 1,
        [&](int32_t, float, int32_t, int32_t) {
          ++heard;
          // Destroys the downloader in the middle of its own report. downloader_ dangles
          // afterwards, so the checks below ask the engine instead, and this block has to stay the
          // last one in the test.
          engine::DestroyImmediate(downloader_->gameObject());
        },
        10, false);
    Frames(5);
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(engine().FindByName("GameResDownloader_Test"), nullptr);
  }
}

TEST_F(DownloaderTest, DownloadersAreSharedByNameUntilDestroyed) {
  EXPECT_EQ(GameResDownloader::GetOrCreateDownloader("Test"), downloader_);
  EXPECT_EQ(downloader_->gameObject()->name(), "GameResDownloader_Test");
  GameResDownloader* other = GameResDownloader::GetOrCreateDownloader("Other");
  EXPECT_NE(other, downloader_);
  EXPECT_EQ(other->gameObject()->name(), "GameResDownloader_Other");

  std::vector<TaskReport> reports;
  StartTask(ui_, {Url("/stall/", "ui")}, reports);
  GameResDownloader::Destroy("Test");
  // Destroying a name that was never created has no effect.
  GameResDownloader::Destroy("Nobody");
  const size_t heard = reports.size();
  Frames(2);
  EXPECT_EQ(engine().FindByName("GameResDownloader_Test"), nullptr);
  EXPECT_EQ(reports.size(), heard) << "its tasks were cancelled silently";
  GameResDownloader* fresh = GameResDownloader::GetOrCreateDownloader("Test");
  // The empty URL list makes the task fail at once, yet Start still returns its id, and a null
  // callback is accepted.
  EXPECT_EQ(fresh->Start("ui", {}, ui_.hash, 1, nullptr, 10, false), 1) << "a new downloader counts from 1";
  // Destroying "Test" left the other downloader in place under its name.
  EXPECT_EQ(GameResDownloader::GetOrCreateDownloader("Other"), other);
}

}  // namespace
