/*
 * Drives the reporter against a local HTTP server and checks which posts arrive and what they
 * carry. A test calls ReportHttp, then runs engine frames through AwaitForms or Settle, and only
 * then reads what the server's handlers have recorded. The handlers run on the server's own
 * threads, so the test sees their results through locked copies or an atomic counter.
 */
#include "services/reports/game_reporter.h"

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>  // the test build's leak checker, asked mid-run
#endif

#include "boot/settings/game_build_setting.h"
#include "engine/core/engine.h"
#include "services/crypto/game_security.h"
#include "services/database/game_local_db.h"
#include "support/engine_test.h"
#include "support/loopback_server.h"

namespace {

using qv::GameReporter;

// A collection server that records every form it gets and answers with a set status.
class ReportServer {
 public:
  ReportServer() {
    server_.routes().Post("/report", [this](const httplib::Request& req, httplib::Response& res) {
      // The lock covers both the recorded form and the status read, so a status set before a post
      // is the one that post gets.
      std::lock_guard lock(mutex_);
      forms_.push_back(req.params);
      res.status = status_;
    });
    // Records its form like the main route, so AwaitForms works for it too; set_status has no
    // effect here.
    server_.routes().Post("/other", [this](const httplib::Request& req, httplib::Response&) {
      std::lock_guard lock(mutex_);
      other_ += 1;
      forms_.push_back(req.params);
    });
    server_.routes().Post("/stall", [this](const httplib::Request&, httplib::Response&) {
      // Counted before the wait, so that a test can see the post has arrived. No form is recorded
      // and the mutex is not taken, which leaves the other accessors usable while the handler
      // blocks.
      stalled_ += 1;
      server_.StallUntilReleased();
    });
    server_.Start();
  }
  std::string Url(const char* path = "/report") const { return server_.Url(path); }
  void set_status(int status) {
    std::lock_guard lock(mutex_);
    status_ = status;
  }
  // Returns a copy, because a handler may append to the list while the caller still reads its
  // result.
  std::vector<httplib::Params> forms() const {
    std::lock_guard lock(mutex_);
    return forms_;
  }
  int other() const {
    std::lock_guard lock(mutex_);
    return other_;
  }
  // Posts the server holds without an answer.
  int stalled() const { return stalled_; }

 private:
  qvtest::LoopbackServer server_;
  mutable std::mutex mutex_;
  std::vector<httplib::Params> forms_;
  int status_ = 200;
  int other_ = 0;
  std::atomic<int> stalled_{0};
};

class GameReporterTest : public qvtest::EngineTest {
 protected:
  // Takes the engine down while `server` still exists. Left to the base class, the engine would go
  // after this class's members, and a report under way could lose its server first.
  ~GameReporterTest() override { engine_.reset(); }

  // Runs frames until the server has seen `count` forms (or a few seconds pass), then settles.
  void AwaitForms(size_t count) {
    // Each round runs a frame for the engine and sleeps 1 ms for the server's threads, so the
    // limit is at least three seconds. Running out is not reported here; the test's own count
    // check has to catch it.
    for (int i = 0; i < 3000 && server.forms().size() < count; ++i) {
      Frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    Settle();
  }
  // A few more frames, so that answers and completions are handled (and any stray post arrives).
  void Settle() {
    // At least 50 ms of real time in all, which is the window in which an unwanted post would show
    // up.
    for (int i = 0; i < 25; ++i) {
      Frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }
  void Restart() {
    // The old engine has to be gone before the new one is built; the assignment alone would
    // construct the second while the first still lives. Both use the same directory, so stored
    // data carries over.
    engine_.reset();
    engine_ = std::make_unique<engine::Engine>(qvtest::OptionsIn(temp_.path()));
  }

  ReportServer server;
};

TEST_F(GameReporterTest, NoAddressSendsNothingAndTheArgumentWins) {
  GameReporter::INSTANCE()->ReportHttp("err", "dev", "", true);
  Settle();
  EXPECT_TRUE(server.forms().empty());
  EXPECT_EQ(GameReporter::INSTANCE()->reportCacheSize(), 0);

  GameReporter::set_HttpReportUrl(server.Url("/report"));
  // The setting and the argument name different routes, so the counter of the second route tells
  // which one was used.
  GameReporter::INSTANCE()->ReportHttp("err", "dev", server.Url("/other"));
  AwaitForms(1);
  EXPECT_EQ(server.other(), 1) << "the argument's address wins over the setting";
}

TEST_F(GameReporterTest, StandardFormFields) {
  qv::GameBuildSetting::set_appVersion("1.2.3");
  engine().mutable_app().deviceModel = "Pixel";
  engine().mutable_app().operatingSystem = "Android 14";
  engine().mutable_app().systemMemorySize = 8192;
  GameReporter::INSTANCE()->ReportHttp("boom\nstack traceback:", "device-1", server.Url());
  AwaitForms(1);
  auto forms = server.forms();
  ASSERT_EQ(forms.size(), 1u);
  auto field = [&](const char* k) { return forms[0].find(k)->second; };
  EXPECT_EQ(field("device"), "device-1");
  EXPECT_EQ(field("stack"), "boom\nstack traceback:");
  // The digest covers the reported text alone, not the device or the other fields.
  EXPECT_EQ(field("md5"), qv::GameSecurity::ComputeStringMd5("boom\nstack traceback:"));
  EXPECT_EQ(field("version"), "1.2.3");
  EXPECT_EQ(field("os"), "1");
  EXPECT_EQ(field("info"), "Pixel_Android 14_8192MB");
}

TEST_F(GameReporterTest, TheCacheSendsATextOnceAlsoAfterARestart) {
  GameReporter::set_HttpReportUrl(server.Url());
  GameReporter::INSTANCE()->ReportHttp("same", "d", "", true);
  GameReporter::INSTANCE()->ReportHttp("same", "d", "", true);  // still in flight: dropped
  AwaitForms(1);
  // By now the first post has been answered, so it is the stored digest that drops this one, not a
  // post in flight.
  GameReporter::INSTANCE()->ReportHttp("same", "d", "", true);
  Settle();
  EXPECT_EQ(server.forms().size(), 1u);
  EXPECT_EQ(GameReporter::INSTANCE()->reportCacheSize(), 1);

  Restart();
  // Set again for the new engine, so that a missing address cannot be the reason why nothing
  // arrives below.
  GameReporter::set_HttpReportUrl(server.Url());
  GameReporter::INSTANCE()->ReportHttp("same", "d", "", true);
  Settle();
  EXPECT_EQ(server.forms().size(), 1u) << "the digest came back from the local database";
  GameReporter::INSTANCE()->ReportHttp("same", "d", "", false);
  // One form from before plus these two makes three. The digest is already stored, so the cache
  // size stays at 1.
  GameReporter::INSTANCE()->ReportHttp("same", "d", "", false);
  AwaitForms(3);
  EXPECT_EQ(server.forms().size(), 3u) << "without the check every report goes out";
  EXPECT_EQ(GameReporter::INSTANCE()->reportCacheSize(), 1);
}

TEST_F(GameReporterTest, AFailedPostIsSentAgainNextTime) {
  GameReporter::set_HttpReportUrl(server.Url());
  server.set_status(500);
  GameReporter::INSTANCE()->ReportHttp("flaky", "d", "", true);
  // The server records the form even when it answers 500, so the wait ends normally.
  AwaitForms(1);
  EXPECT_EQ(GameReporter::INSTANCE()->reportCacheSize(), 0) << "nothing stored for a refused report";
  server.set_status(200);
  GameReporter::INSTANCE()->ReportHttp("flaky", "d", "", true);
  AwaitForms(2);
  EXPECT_EQ(server.forms().size(), 2u);
  EXPECT_EQ(GameReporter::INSTANCE()->reportCacheSize(), 1);
  // The cache is kept as a count plus one entry for each digest, numbered from 1.
  EXPECT_EQ(qv::GameLocalDB::INSTANCE()->GetValue("ReportCacheSize"), "1");
  EXPECT_EQ(qv::GameLocalDB::INSTANCE()->GetValue("ReportCache_1"), qv::GameSecurity::ComputeStringMd5("flaky"));
}

TEST_F(GameReporterTest, FreeReportsSendTheirPairsAndNothingForNone) {
  // Called first, so a post for the empty list would raise the count of one checked below.
  GameReporter::INSTANCE()->ReportHttp(std::vector<std::pair<std::string, std::string>>{}, server.Url());
  GameReporter::INSTANCE()->ReportHttp({{"a", "1"}, {"b", "two words"}}, server.Url());
  AwaitForms(1);
  auto forms = server.forms();
  ASSERT_EQ(forms.size(), 1u);
  EXPECT_EQ(forms[0].find("b")->second, "two words");
}

TEST_F(GameReporterTest, AReportStillUnderWayWhenTheEngineGoesLeaksNothing) {
  GameReporter::INSTANCE()->ReportHttp("never answered", "d", server.Url("/stall"), true);
  // Waits on the stall counter, since that route records no form.
  for (int i = 0; i < 3000 && server.stalled() == 0; ++i) {
    Frames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_EQ(server.stalled(), 1) << "the post is under way: the server holds it unanswered";
  // The fixture's destructor resets the pointer again, which does nothing once it is empty.
  engine_.reset();
#if defined(__SANITIZE_ADDRESS__)
  EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0) << "nothing of the post outlives the engine";
#endif
}

}  // namespace
