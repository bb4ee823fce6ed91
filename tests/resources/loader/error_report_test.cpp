/*
 * Checks where a load error goes: to the handler if one is set, otherwise as an HTTP request to
 * the statistics host named in the build settings. Without a host, or with one that is no plain
 * name, the loader writes a log line and sends nothing. The last test runs a small HTTP server on
 * a thread of its own and reads back the fields it received, while the others look at the log, the
 * handler and whether a report is under way.
 */
#include "resources/res_load_error_report.h"

#include <gtest/gtest.h>

#include <mutex>

#include "boot/settings/game_build_setting.h"
#include "loader_fixture.h"
#include "platform/game_sdk.h"

namespace {

using qvtest::LoadOutcome;

// The error-statistics endpoint on its fixed port of 127.0.0.1, recording what it receives.
class StatisticsEndpoint {
 public:
  // The request handler runs on the server's threads, so the records it fills are guarded by the
  // mutex. If the port cannot be bound, no thread starts and bound() lets the test skip. Otherwise
  // the constructor returns only once the server is running, so a request sent right afterwards
  // finds it.
  StatisticsEndpoint() {
    server_.Get("/ErrorStatistics", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard lock(mutex_);
      // Kept beside the parameters because httplib decodes those. Only the raw target shows
      // whether the values were encoded when they were sent.
      targets_.push_back(req.target);
      params_.push_back(req.params);
      res.set_content("ok", "text/plain");
    });
    bound_ = server_.bind_to_port("127.0.0.1", qv::kErrorStatisticsPort);
    if (bound_) thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (bound_ && !server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // stop() makes listen_after_bind return, and only then can the join finish. Leaving out the join
  // would end the program, since a std::thread must not be destroyed while joinable.
  ~StatisticsEndpoint() {
    if (!bound_) return;
    server_.stop();
    thread_.join();
  }
  bool bound() const { return bound_; }
  size_t received() {
    std::lock_guard lock(mutex_);
    return params_.size();
  }
  // Returns a copy made under the lock, so the test can read it while the server goes on
  // recording. at() throws if there is no request with that index.
  std::multimap<std::string, std::string> params(size_t i) {
    std::lock_guard lock(mutex_);
    return params_.at(i);
  }
  std::string target(size_t i) {
    std::lock_guard lock(mutex_);
    return targets_.at(i);
  }

 private:
  httplib::Server server_;
  std::thread thread_;
  bool bound_ = false;
  std::mutex mutex_;
  std::vector<std::string> targets_;
  std::vector<std::multimap<std::string, std::string>> params_;
};

class ErrorReportTest : public qvtest::LoaderTest {
 protected:
  // The engine goes before the endpoint, closing the report's kept-alive connection.
  ~ErrorReportTest() override { engine_.reset(); }

  // Stays empty unless a test needs the port. As a member it is destroyed after the destructor's
  // body, which is how the engine comes to go first.
  std::optional<StatisticsEndpoint> endpoint_;
  const qvtest::TestBundle ui_ = MakeBundle("ui", {{"Assets/Game/ui/a.txt", "a"}});
};

TEST_F(ErrorReportTest, WithoutAHostSettingNothingIsSent) {
  LoadOutcome outcome = LoadFromUrls(ui_, {Url("/cdn/", "missing/ui")});
  EXPECT_FALSE(outcome.ok);
  EXPECT_TRUE(log_.Contains("No error-statistics host is set"));
  EXPECT_FALSE(HttpReportSent());
}

// Reports an error directly, as only the host check matters here. Put into the report's URL, this
// setting would push ":8011/ErrorStatistics" into the query of a different address.
TEST_F(ErrorReportTest, AHostSettingThatIsNoPlainHostSendsNothing) {
  qv::GameBuildSetting::set_errorStatisticsHost("evil.example/steal?x=");
  loader_->OnGameResLoadError("code", "content");
  EXPECT_TRUE(log_.Contains("no plain host name"));
  EXPECT_FALSE(HttpReportSent());
}

// The host is valid here, so the handler is the only reason why no request goes out. One failed
// URL must call it exactly once.
TEST_F(ErrorReportTest, WithAHandlerSetNoRequestIsSent) {
  qv::GameBuildSetting::set_errorStatisticsHost("127.0.0.1");
  int handled = 0;
  loader_->onGameResLoadError = [&](const std::string&, const std::string&) { ++handled; };
  EXPECT_FALSE(LoadFromUrls(ui_, {Url("/cdn/", "missing/ui")}).ok);
  EXPECT_EQ(handled, 1);
  EXPECT_FALSE(HttpReportSent());
}

TEST_F(ErrorReportTest, AFailedUrlIsReportedToTheEndpointWithEncodedFields) {
  StatisticsEndpoint& endpoint = endpoint_.emplace();
  // The port is fixed, so another process may hold it. That says nothing about the loader, hence a
  // skip and not a failure.
  if (!endpoint.bound()) GTEST_SKIP() << "port " << qv::kErrorStatisticsPort << " of 127.0.0.1 is taken";
  qv::GameBuildSetting::set_errorStatisticsHost("127.0.0.1");
  const std::string deviceId = qv::GameSDK::INSTANCE()->GetDeviceID();

  EXPECT_FALSE(LoadFromUrls(ui_, {Url("/cdn/", "missing/ui")}).ok);
  EXPECT_TRUE(HttpReportSent());
  // The request arrives on the server's thread while the engine needs frames to send it, so the
  // test runs frames until it has been recorded.
  ASSERT_TRUE(RunUntil([&] { return endpoint.received() == 1; }));
  const auto params = endpoint.params(0);
  // Tells a field that was not sent from one sent with an empty value. The loop over the empty
  // fields below depends on this difference.
  auto value = [&](const std::string& key) {
    auto it = params.find(key);
    return it == params.end() ? std::string("<absent>") : it->second;
  };
  EXPECT_EQ(value("DeviceId"), deviceId);
  EXPECT_EQ(value("DeviceType"), "1");
  EXPECT_EQ(value("ErrorType"), "1");
  EXPECT_EQ(value("ErrorCode"), "[4]GameResLoad_ui_" + ui_.hash);
  EXPECT_TRUE(value("ErrorContent").starts_with("WebRequest Error [")) << value("ErrorContent");
  EXPECT_NE(value("ErrorContent").find("404"), std::string::npos) << value("ErrorContent");
  EXPECT_EQ(value("GameVersion"), qv::GameBuildSetting::appVersion());
  for (const char* empty : {"Ip", "Area", "Connect", "Ping", "Lose", "Country", "NetOp", "Wifi"})
    EXPECT_EQ(value(empty), "");
  EXPECT_NE(endpoint.target(0).find("ErrorContent=WebRequest%20Error%20%5B"), std::string::npos) << endpoint.target(0);
  EXPECT_TRUE(RunUntil([&] { return !HttpReportSent(); })) << "the report's object removes itself";
}

}  // namespace
