/*
 * Runs the HTTP and route bindings against servers on the local machine, with Lua callbacks noting
 * what they receive. Results arrive in later frames, so each test waits on the number of notes
 * before it reads them.
 */
#include <gmock/gmock.h>

#include "net/support/game_server.h"
#include "net_bindings_fixture.h"
#include "support/loopback_server.h"

namespace nettest {
namespace {

using testing::HasSubstr;

TEST_F(NetBindingsTest, HttpCallsChainAndTheListenerGetsTheComponent) {
  qvtest::LoopbackServer server;
  server.routes().Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
    res.set_content("got " + req.body, "text/plain");
  });
  server.Start();
  SetGlobal("url", server.Url("/echo"));
  // `skipped` is kept in a variable because OffCompleted must get the same function value that
  // OnCompleted got. DontDestroyOnCompleted lets the test read `request` after completion.
  ASSERT_TRUE(Run(R"lua(
    done = function(http) note(http.responseCode .. " " .. http.responseText .. " " .. #http.responseData) end
    skipped = function() note("removed listener ran") end
    local http = Http.Create():SetHeader("Connection", "close"):DontDestroyOnCompleted(true)
    http:OnCompleted(done)
    http:OnCompleted(skipped)
    http:OffCompleted(skipped)
    request = http:Post(url, "a=1")
    same = request == http
  )lua"));
  ASSERT_TRUE(FramesUntil("#calls == 1"));
  // The body "got a=1" is 7 bytes long, which is the length reported for responseData.
  EXPECT_EQ(Eval("notes()"), "200 got a=1 7");
  EXPECT_EQ(Eval("same"), "true");
  EXPECT_EQ(Eval("request.isDone and not request.hasError"), "true");
  EXPECT_THAT(Try("Http.Create():Post(url)"), HasSubstr("No matched override function to call"));
  EXPECT_THAT(Try("return Http()"), HasSubstr("has no constructor"));
}

TEST_F(NetBindingsTest, BestRouteCallbackGetsTheFourResults) {
  qvtest::GameServer server;
  SetGlobal("host", server.host());
  SetGlobal("port", static_cast<int>(server.port()));
  // `time` varies between runs, so only a comparison is noted. The index counts from 0, so the
  // single host is 0 and not Lua's 1.
  ASSERT_TRUE(
      Run("GameNetChecker.INSTANCE:FindBestRout({host}, {port}, function(best, index, time, json) "
          "  note(best) note(index) note(tostring(time < 999999)) note(type(json)) end, 2, 2000, 2000)"));
  ASSERT_TRUE(FramesUntil("#calls == 4", std::chrono::seconds(10)));
  EXPECT_EQ(Eval("notes()"), "127.0.0.1,0,true,string");
  EXPECT_THAT(Try("GameNetChecker.INSTANCE:FindBestRout({host}, {port}, 5, 1, 1, 1)"),
              HasSubstr("expect valid Delegate"));
}

}  // namespace
}  // namespace nettest
