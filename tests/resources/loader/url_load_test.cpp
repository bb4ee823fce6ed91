/*
 * Exercises loading a bundle from a list of URLs, tried in order until one delivers. Each failed
 * attempt is reported once and moves on to the next address, and the load's own callback fires a
 * single time at the end. A good download is cached on disk, registered in its group, and its
 * shared request released. The tests also cover the stall time-out, two loads sharing one
 * transfer, and destroying the loader in the middle of a download.
 */
#include "resources/game_res_loader.h"

#include <gtest/gtest.h>

#include "engine/assets/text_asset.h"
#include "loader_fixture.h"
#include "resources/game_web_request.h"

namespace {

using qv::GameResLoader;
using qvtest::LoadOutcome;
using qvtest::TestBundle;

struct Report {
  std::string code;
  std::string content;
};

class UrlLoadTest : public qvtest::LoaderTest {
 protected:
  // With a handler installed, reports are delivered here and no Http report goes out, which the
  // bad-download test checks.
  UrlLoadTest() {
    loader_->onGameResLoadError = [this](const std::string& code, const std::string& content) {
      reports_.push_back({code, content});
    };
  }
  engine::BundleCache& cache() { return engine::BundleCache::Current(); }
  std::string Code(const TestBundle& b) const { return "GameResLoad_" + b.name + "_" + b.hash; }

  // Left uncompressed because 3000 equal letters would shrink to almost nothing. The slow-download
  // test needs a file of several 512-byte pieces.
  const TestBundle ui_ = MakeBundle("ui", {{"Assets/Game/ui/a.txt", std::string(3000, 'a')}}, false);
  std::vector<Report> reports_;
};

TEST_F(UrlLoadTest, ADownloadIsCachedRegisteredAndLoggedAndLaterLoadsFromTheCache) {
  Serve(ui_);
  // An earlier version is placed in the cache first, so the test can see the download replace it.
  const auto old = MakeBundle("ui", {{"Assets/Game/ui/a.txt", "old"}});
  std::string error;
  cache().Store("ui", engine::Hash128::Parse(old.hash),
                engine::BundleImage::Parse({old.bytes.begin(), old.bytes.end()}, error));

  const std::string url = Url("/cdn/", "ui");
  LoadOutcome outcome = LoadFromUrls(ui_, {url});
  EXPECT_TRUE(outcome.ok);
  EXPECT_EQ(outcome.calls, 1);
  EXPECT_EQ(loader_->LoadRes<engine::TextAsset>("ui/a.txt")->text(), std::string(3000, 'a'));
  EXPECT_TRUE(log_.Contains("LoadAssetBundleFromCache Name[ui] From[" + url + "]"));
  EXPECT_TRUE(log_.Contains("[GameWebRequest Create] [" + url + "_" + ui_.hash + "]"));
  EXPECT_TRUE(log_.Contains("[GameWebRequest Dispose] [" + url + "_" + ui_.hash + "]"));
  EXPECT_TRUE(qv::GameWebRequest::_requestCache().empty());
  EXPECT_TRUE(cache().IsVersionCached("ui", engine::Hash128::Parse(ui_.hash)));
  EXPECT_FALSE(cache().IsVersionCached("ui", engine::Hash128::Parse(old.hash))) << "one cached version per bundle";
  EXPECT_TRUE(reports_.empty());

  // Unloading clears the bundles in memory but not the disk cache. The second load therefore
  // succeeds while the server's hit count stays at 1.
  loader_->UnLoadAllAssetBundles();
  EXPECT_TRUE(LoadFromUrls(ui_, {url}).ok);
  EXPECT_EQ(Hits("ui"), 1) << "the cached version needs no transfer";
}

TEST_F(UrlLoadTest, EveryBadDownloadIsReportedAndTheNextUrlIsTried) {
  std::string flipped = ui_.bytes;
  // Flipping one bit keeps the length the same, so only a check of the content can notice the
  // damage.
  flipped[flipped.size() / 2] ^= 1;
  // The server announces the shortened length, so the transfer itself completes and the error
  // appears while decoding. The /drop/ case differs: there the connection ends before the
  // announced length is reached.
  Serve("truncated/ui", ui_.bytes.substr(0, ui_.bytes.size() - 10));
  Serve("flipped/ui", flipped);
  Serve(ui_);
  struct Case {
    std::string url;
    std::string errorPart;  // in the request's error text
  };
  const Case cases[] = {
      {Url("/cdn/", "missing/ui"), "404"},
      {Url("/cdn/", "truncated/ui"), "Failed to decode downloaded asset bundle"},
      {Url("/cdn/", "flipped/ui"), "Failed to decode downloaded asset bundle"},
      {Url("/drop/", "ui"), "bytes remaining"},
      {"http://127.0.0.1:1/ui", ""},  // nobody listens there
  };
  std::vector<std::string> urls;
  for (const Case& c : cases) urls.push_back(c.url);
  // The good address goes last, so the load can succeed only after all five bad ones have been
  // tried.
  urls.push_back(Url("/cdn/", "ui"));

  LoadOutcome outcome = LoadFromUrls(ui_, urls);
  EXPECT_TRUE(outcome.ok) << "the last URL serves the bundle";
  // Attempts run one at a time in list order, which is why report i can be matched with case i.
  ASSERT_EQ(reports_.size(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(reports_[i].code, Code(ui_));
    EXPECT_TRUE(reports_[i].content.starts_with("WebRequest Error [")) << reports_[i].content;
    EXPECT_NE(reports_[i].content.find(cases[i].errorPart), std::string::npos) << reports_[i].content;
    EXPECT_TRUE(log_.Contains("Failed To LoadAssetBundleFromCache Name[ui] From[" + cases[i].url + "] Error["))
        << cases[i].url;
  }
  EXPECT_FALSE(HttpReportSent()) << "the handler took every report";
}

TEST_F(UrlLoadTest, AnExhaustedListReportsOncePerUrlThenFailsOnce) {
  // None of these names is served, so all three attempts end in a 404.
  const std::vector<std::string> urls = {Url("/cdn/", "a/ui"), Url("/cdn/", "b/ui"), Url("/cdn/", "c/ui")};
  LoadOutcome outcome = LoadFromUrls(ui_, urls);
  EXPECT_FALSE(outcome.ok);
  EXPECT_EQ(outcome.calls, 1);
  EXPECT_EQ(reports_.size(), 3u);
  EXPECT_FALSE(loader_->IsAssetBundleLoaded("ui", "Main"));
  EXPECT_TRUE(qv::GameWebRequest::_requestCache().empty()) << "failed requests are released";

  // An empty list fails without an attempt, so the report count stays at 3 from the load before.
  LoadOutcome empty = LoadFromUrls(ui_, {});
  EXPECT_FALSE(empty.ok);
  EXPECT_EQ(reports_.size(), 3u) << "no URL, no report";
}

TEST_F(UrlLoadTest, ADeadDownloadIsAbandonedAfterFiveSecondsEvenWhileTheGameIsPaused) {
  // A time scale of 0 freezes scaled game time. A stall timer based on it would never run out, and
  // a paused game would hang on a dead download.
  engine().set_timeScale(0);
  Serve(ui_);
  LoadOutcome outcome;
  loader_->LoadAssetBundle("ui", "Main", ui_.hash, {Url("/stall/", "ui"), Url("/cdn/", "ui")}, false, Capture(outcome));
  // Four frames of one second reach 4 s, just short of the limit; the single frame after the loop
  // brings the total to 5 s.
  for (int second = 1; second <= 4; ++second) {
    Frames(1, 1.0);
    EXPECT_FALSE(outcome.done()) << "still waiting after " << second << " s";
  }
  EXPECT_TRUE(reports_.empty());
  Frames(1, 1.0);
  ASSERT_EQ(reports_.size(), 1u) << "abandoned at 5 s of unscaled time";
  EXPECT_EQ(reports_[0].code, Code(ui_));
  EXPECT_EQ(reports_[0].content, "WebRequest Error []");
  EXPECT_TRUE(log_.Contains("Failed To LoadAssetBundleFromCache Name[ui] From[" + Url("/stall/", "ui") + "] Error[]"));
  ASSERT_TRUE(RunUntilDone(outcome));
  EXPECT_TRUE(outcome.ok) << "the next URL is tried";
}

TEST_F(UrlLoadTest, ASlowDownloadThatKeepsMovingIsNotAbandoned) {
  Serve(ui_);
  LoadOutcome outcome;
  loader_->LoadAssetBundle("ui", "Main", ui_.hash, {Url("/trickle/", "ui")}, false, Capture(outcome));
  auto& cache = qv::GameWebRequest::_requestCache();
  ASSERT_EQ(cache.size(), 1u);
  // The request is fetched now because its cache entry disappears once the load is over. Holding a
  // shared pointer keeps its byte counter readable until then.
  const std::shared_ptr<engine::WebRequest> request = cache.begin()->second->request;
  // Division rounded up, so a partial last piece counts: 3100 bytes would give 3611 / 512 = 7
  // pieces.
  const size_t pieces = (ui_.bytes.size() + kTricklePiece - 1) / kTricklePiece;
  // Four pieces at 2 s each make 8 s, clearly more than the 5 s limit, so a timer that ignored
  // progress would abandon the load.
  ASSERT_GE(pieces, 4u) << "long enough to outlast the stall time-out";
  for (size_t piece = 0; piece < pieces && !outcome.done(); ++piece) {
    const uint64_t before = request->downloadedBytes();
    // One permission lets the server send one piece, after which it waits again.
    ++trickle_allowed_;
    // These frames last 0 s, so waiting for the real network adds nothing to the game's stall
    // timer. Only the 2 s frame below counts.
    ASSERT_TRUE(RunUntil([&] { return request->downloadedBytes() > before || request->isDone(); }, 0.0));
    Frames(1, 2.0);  // 2 s with the progress moved each time: never 5 s without a change
  }
  ASSERT_TRUE(RunUntilDone(outcome));
  EXPECT_TRUE(outcome.ok);
  EXPECT_TRUE(reports_.empty());
}

TEST_F(UrlLoadTest, TwoLoadsOfOneUrlAndVersionShareOneRequest) {
  Serve(ui_);
  LoadOutcome a, b;
  const std::string url = Url("/cdn/", "ui");
  loader_->LoadAssetBundle("ui", "Main", ui_.hash, {url}, false, Capture(a));
  // The group differs but URL and hash are the same, and only those two decide whether a request
  // is shared.
  loader_->LoadAssetBundle("ui", "Other", ui_.hash, {url}, false, Capture(b));
  ASSERT_EQ(qv::GameWebRequest::_requestCache().size(), 1u);
  EXPECT_EQ(qv::GameWebRequest::_requestCache().begin()->second->cacheTimes, 2);
  ASSERT_TRUE(RunUntil([&] { return a.done() && b.done(); }));
  EXPECT_TRUE(a.ok && b.ok);
  EXPECT_EQ(Hits("ui"), 1);
  // Both groups register the same bundle object, so one download does not put two copies in
  // memory.
  EXPECT_EQ(loader_->GetAssetBundle("ui", "Main"), loader_->GetAssetBundle("ui", "Other"));
  EXPECT_EQ(log_.Count("[GameWebRequest Create]"), 1);
  EXPECT_EQ(log_.Count("[GameWebRequest Dispose]"), 1);
}

TEST_F(UrlLoadTest, DestroyingTheLoaderMidDownloadDropsItsSharedRequests) {
  LoadOutcome outcome;
  const std::string url = Url("/stall/", "ui");
  loader_->LoadAssetBundle("ui", "Main", ui_.hash, {url}, false, Capture(outcome));
  ASSERT_EQ(qv::GameWebRequest::_requestCache().size(), 1u);
  // Kept alive past the loader's end for two reasons: its state can still be read, and a later
  // request can't reuse its address and confuse the comparison below.
  const std::shared_ptr<engine::WebRequest> stale = qv::GameWebRequest::_requestCache().begin()->second->request;
  Frames(2);

  // The fixture's loader_ still points at the destroyed object after this, so the rest of the test
  // must go through the newly fetched instance.
  GameResLoader::Destroy();
  EXPECT_TRUE(qv::GameWebRequest::_requestCache().empty());
  EXPECT_TRUE(stale->isDone()) << "its transfer was stopped";
  // Ten seconds is twice the stall limit. A time-out still pending from the old loader would have
  // fired its callback by now.
  Frames(10, 1.0);
  EXPECT_FALSE(outcome.done()) << "a destroyed loader calls no one back";

  GameResLoader* fresh = GameResLoader::INSTANCE();
  LoadOutcome again;
  fresh->LoadAssetBundle("ui", "Main", ui_.hash, {url}, false, Capture(again));
  ASSERT_EQ(qv::GameWebRequest::_requestCache().size(), 1u);
  EXPECT_NE(qv::GameWebRequest::_requestCache().begin()->second->request, stale) << "no stale request is reused";
  // A count of 1 shows that no hold from the destroyed loader was carried over.
  EXPECT_EQ(qv::GameWebRequest::_requestCache().begin()->second->cacheTimes, 1);
}

}  // namespace
