// Script error reports posted from Lua to a collection server on 127.0.0.1.
#include <gmock/gmock.h>

#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "services_fixture.h"
#include "support/loopback_server.h"

namespace servicestest {
namespace {

using testing::HasSubstr;

class ReporterBindingsTest : public ServicesLuaTest {
 protected:
  ReporterBindingsTest() {
    server_.routes().Post("/report", [this](const httplib::Request& request, httplib::Response& response) {
      std::lock_guard lock(mutex_);
      bodies_.push_back(request.body);
      response.set_header("Connection", "close");  // no keep-alive to wait out at tear-down
      response.set_content("ok", "text/plain");
    });
    server_.Start();
    SetGlobal("url", server_.Url("/report"));
  }
  // Runs frames until `count` posts arrived or `frames` frames (about 2 ms each) passed.
  std::vector<std::string> WaitForPosts(size_t count, int frames = 2500) {
    for (int i = 0; i < frames; ++i) {
      {
        std::lock_guard lock(mutex_);
        if (bodies_.size() >= count) break;
      }
      Frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    std::lock_guard lock(mutex_);
    return bodies_;
  }

  qvtest::LoopbackServer server_;
  std::mutex mutex_;
  std::vector<std::string> bodies_;
};

TEST_F(ReporterBindingsTest, StandardReportsPostOnceWithTheCacheCheck) {
  ASSERT_TRUE(
      Run("GameReporter.HttpReportUrl = url\n"
          "GameReporter.INSTANCE:ReportHttp('boom', 'dev-1', '', true)\n"
          "GameReporter.INSTANCE:ReportHttp('boom', 'dev-1', '', true)\n"
          "GameReporter.INSTANCE:ReportHttp('free', 'dev-2')"));
  EXPECT_EQ(Eval("GameReporter.HttpReportUrl == url"), "true");
  // The posts run side by side, so they may arrive in either order.
  EXPECT_THAT(WaitForPosts(2),
              testing::UnorderedElementsAre(testing::AllOf(HasSubstr("device=dev-1"), HasSubstr("stack=boom")),
                                            testing::AllOf(HasSubstr("device=dev-2"), HasSubstr("stack=free"))));
  // Frames for a third post that must not come.
  EXPECT_EQ(WaitForPosts(3, 100).size(), 2u);
}

TEST_F(ReporterBindingsTest, FreeReportsPostTheTablePairs) {
  ASSERT_TRUE(
      Run("GameReporter.HttpReportUrl = ''\n"
          "GameReporter.INSTANCE:ReportHttp({}, url)\n"
          "GameReporter.INSTANCE:ReportHttp({level = 'high'}, url)\n"
          "GameReporter.INSTANCE:ReportHttp({ignored = 'no address'})"));
  std::vector<std::string> bodies = WaitForPosts(1);
  ASSERT_EQ(bodies.size(), 1u);
  EXPECT_EQ(bodies[0], "level=high");
  EXPECT_EQ(Try("GameReporter.INSTANCE:ReportHttp()"), "No matched override function to call");
  // A reporter of its own, made by the constructor, posts too.
  ASSERT_TRUE(Run("GameReporter():ReportHttp('own', 'dev-3', url)"));
  EXPECT_THAT(WaitForPosts(2).back(), HasSubstr("stack=own"));
  EXPECT_EQ(WaitForPosts(3, 50).size(), 2u);  // and lets the answer reach the client
}

}  // namespace
}  // namespace servicestest
