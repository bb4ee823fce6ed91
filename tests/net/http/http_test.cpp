/*
 * Sends requests from an engine component to an HTTP server on the loopback address and checks
 * what the completion listener sees: body, status code and error flag. A request moves on with the
 * frames, so a test configures it, sends it and then pumps RunUntil, which mixes manual-clock
 * frames with short real sleeps that leave the server time to answer. A component removes itself
 * after completion unless told otherwise, so results are copied inside the listener.
 */
#include "net/http/http.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "engine/core/engine.h"
#include "support/engine_test.h"
#include "support/loopback_server.h"

namespace {

using qv::Http;

class HttpTest : public qvtest::EngineTest {
 protected:
  HttpTest() {
    server.routes().Get(
        "/echo", [](const httplib::Request&, httplib::Response& res) { res.set_content("GET ok", "text/plain"); });
    // Puts content type and body into one reply, split by a bar, so a test can check both from the
    // response text. The bar also keeps the reply from ever being empty, which the tests take as
    // "not done yet".
    server.routes().Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
      res.set_content(req.get_header_value("Content-Type") + "|" + req.body, "text/plain");
    });
    // Holds the request open, so that only the client's time-out can end it.
    server.routes().Get("/stall", [this](const httplib::Request&, httplib::Response& res) {
      server.StallUntilReleased();
      res.set_content("late", "text/plain");
    });
    server.Start();
  }
  // Members of this class are destroyed before those of the base. Resetting the engine here ends
  // it, along with a request still running, while the server is alive.
  ~HttpTest() override { engine_.reset(); }

  // Frames (of `step` seconds on the manual clock) until `done`, for at most a few real seconds.
  template <class F>
  bool RunUntil(F done, double step = 1.0 / 60) {
    // 5000 rounds of at least 1 ms each. The condition is asked before each frame, so one that
    // already holds runs no frame.
    for (int i = 0; i < 5000; ++i) {
      if (done()) return true;
      Frames(1, step);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
  }
  // Leaves out the scheme on purpose, for the test that expects it to be added.
  std::string HostPort() const { return "127.0.0.1:" + std::to_string(server.port()); }

  qvtest::LoopbackServer server;
};

TEST_F(HttpTest, GetPrefixesTheSchemeAndRemovesItsObjectWhenDone) {
  std::string text;
  engine::Ref<engine::GameObject> object;
  Http* http = Http::Create();
  // Taken before the request runs, because the raw component pointer must not be used once the
  // object has gone; the Ref turns false instead.
  object = http->gameObject();
  http->OnCompleted([&](Http& h) { text = h.responseText(); });
  http->Get(HostPort() + "/echo");
  ASSERT_TRUE(RunUntil([&] { return !text.empty(); }));
  EXPECT_EQ(text, "GET ok");
  Frames(1);
  EXPECT_FALSE(object) << "made by Create(): the whole object goes";
}

TEST_F(HttpTest, PostBodiesFormsAndContentTypes) {
  // An expected text that starts with a bar leaves the content type unchecked and compares only
  // the body.
  struct Case {
    const char* name;
    std::function<void(Http&)> configure;
    std::string expected;
  };
  const Case cases[] = {
      {"raw text", [](Http& h) { h.SetPostData("a=1"); }, "|a=1"},
      {"raw with type", [](Http& h) { h.SetContentType("application/json")->SetPostData("{}"); },
       "application/json|{}"},
      {"form only", [](Http& h) { h.SetFormData("k", "v w")->SetFormData("n", "2"); },
       "application/x-www-form-urlencoded|k=v+w&n=2"},
      {"raw body wins over the form", [](Http& h) { h.SetFormData("k", "v")->SetPostData("raw"); }, "|raw"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string text;
    Http* http = Http::Create(Http::HttpMode::Post, server.Url("/echo"));
    c.configure(*http);
    // Without this the component would be removed after completion, and reading its text at the
    // end of the round would use a dead object.
    http->DontDestroyOnCompleted(true)->OnCompleted([&](Http& h) { text = h.responseText(); });
    http->Send();
    ASSERT_TRUE(RunUntil([&] { return !text.empty(); }));
    if (c.expected.front() == '|') {
      // Cuts the reply from its first bar, so whatever default type the client sent drops out and
      // "|a=1" remains.
      EXPECT_EQ(text.substr(text.find('|')), c.expected) << "default content type: " << text;
    } else {
      EXPECT_EQ(text, c.expected);
    }
    EXPECT_EQ(http->responseText(), text) << "kept: results stay readable";
  }
}

TEST_F(HttpTest, NotFoundIsNoNetworkErrorAndRemovedListenersStayQuiet) {
  engine::GameObject* go = engine::GameObject::Create("holder");
  Http* http = Http::Create(go, Http::HttpMode::Get, server.Url("/missing"));
  int called = 0, removed = 0;
  // Kept in a variable, because removing the listener takes the same one that was added.
  Http::Listener off = [&](Http&) { ++removed; };
  int64_t code = 0;
  // Starts as true, so that false afterwards proves the listener ran. A 404 is a complete answer
  // and not a network error.
  bool hasError = true;
  http->OnCompleted(off);
  http->OnCompleted([&](Http& h) {
    ++called;
    code = h.responseCode();
    hasError = h.hasError();
  });
  http->OffCompleted(off);
  http->Send();
  ASSERT_TRUE(RunUntil([&] { return called > 0; }));
  EXPECT_EQ(code, 404);
  EXPECT_FALSE(hasError);
  EXPECT_EQ(removed, 0);
  Frames(1);
  EXPECT_FALSE(go->destroyed()) << "only the component goes";
  EXPECT_EQ(go->GetComponent<Http>(), nullptr);
}

TEST_F(HttpTest, TimeOutCompletesWithAnErrorAndASecondSendIsRefused) {
  bool done = false, hasError = false;
  Http* http = Http::Create(Http::HttpMode::Get, server.Url("/stall"));
  http->SetTimeOut(2)->OnCompleted([&](Http& h) {
    done = true;
    hasError = h.hasError();
  });
  http->Send();
  // The second send is refused with a log line, and the first goes on to its time-out.
  http->Send();
  EXPECT_TRUE(log_.Contains("http in progress!"));
  // Twenty frames of 0.1 s make 2 s on the manual clock, where the default step would take 120.
  ASSERT_TRUE(RunUntil([&] { return done; }, 0.1));
  EXPECT_TRUE(hasError);
}

TEST_F(HttpTest, ADeadServerCompletesWithAnError) {
  // A port that was just free: bind, read it back, close.
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  // The port is left at 0 from the initialiser, so the system picks a free one.
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  socklen_t len = sizeof addr;
  // Reads back the port that was picked. After the close nothing listens on it, so the connect is
  // refused.
  getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  close(fd);
  int port = ntohs(addr.sin_port);
  bool done = false, hasError = false;
  Http* http = Http::Create(Http::HttpMode::Get, "http://127.0.0.1:" + std::to_string(port) + "/x");
  http->OnCompleted([&](Http& h) {
    done = true;
    hasError = h.hasError();
  });
  http->Send();
  ASSERT_TRUE(RunUntil([&] { return done; }));
  EXPECT_TRUE(hasError);
}

}  // namespace
