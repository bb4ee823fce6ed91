/*
 * Runs web requests against a loopback server and checks their body, status, error text, progress
 * and life cycle. The fixture registers a route for each server behaviour the tests need, such as
 * stalling, dropping the connection or redirecting, and then starts the server. Sending only
 * queues a request, which moves on as frames run; tests therefore wait with Await, or step frames
 * by hand where the timing matters. The failure tests pin down which kind of trouble ends as a
 * protocol, connection or data processing error.
 */
#include "engine/web/web_request.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/facades.h"
#include "engine/web/download_handler_texture.h"
#include "web_test.h"

namespace {

using engine::WebRequest;
using Result = engine::WebRequest::Result;

// The body length that /drop announces. Only the first 1000 bytes are sent, so the client can tell
// that the rest is missing.
constexpr size_t kDropLength = 100000;

// The sides differ, so a decoder that swapped width and height would be noticed.
std::string PngBytes() {
  engine::Texture2D t("", 5, 4);
  std::vector<uint8_t> png = t.EncodeToPNG();
  return {png.begin(), png.end()};
}

// An empty component, needed only because a coroutine is started on a behaviour.
class Host : public engine::Behaviour {};

class WebRequestTest : public qvtest::WebTest {
 protected:
  WebRequestTest() {
    auto& r = server_.routes();
    r.Get("/text", [](const auto&, auto& res) { res.set_content("hello", "text/plain"); });
    r.Get("/missing", [](const auto&, auto& res) {
      res.status = 404;
      res.set_content("missing", "text/plain");
    });
    // Sends back as JSON what arrived. The name and note parameters are filled from the body when
    // it is a URL-encoded form, which httplib parses by its content type.
    r.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
      nlohmann::json j = {{"type", req.get_header_value("Content-Type")}, {"body", req.body},
                          {"header", req.get_header_value("X-Test")},     {"evil", req.has_header("X-Evil")},
                          {"name", req.get_param_value("name")},          {"note", req.get_param_value("note")}};
      res.set_content(j.dump(), "application/json");
    });
    r.Get("/header", [](const httplib::Request& req, httplib::Response& res) {
      // to_string turns the bool into 0 or 1, so the answer ends in "|0" when no X-Evil header
      // arrived.
      res.set_content(req.get_header_value("X-Test") + "|" + std::to_string(req.has_header("X-Evil")), "text/plain");
    });
    // Holds the answer back until the server is released, so a request to this route stays running
    // while a test times it out, aborts it or drops it.
    r.Get("/stall", [this](const auto&, auto& res) {
      server_.StallUntilReleased();
      res.set_content("late", "text/plain");
    });
    r.Get("/drop", [](const auto&, httplib::Response& res) {
      res.set_content_provider(kDropLength, "application/octet-stream",
                               [](size_t offset, size_t, httplib::DataSink& sink) {
                                 // The offset is 0 on the first call and 1000 on the second, where
                                 // returning false ends the response 99000 bytes short.
                                 if (offset > 0) return false;  // the connection goes after the first piece
                                 std::string piece(1000, 'd');
                                 sink.write(piece.data(), piece.size());
                                 return true;
                               });
    });
    r.Get("/slow", [](const auto&, httplib::Response& res) {
      // Sends ten pieces of 10000 bytes with 15 ms before each, about 150 ms in all, so that the
      // download spans many frames. The min keeps a piece within the announced length.
      res.set_content_provider(100000, "application/octet-stream", [](size_t offset, size_t, httplib::DataSink& sink) {
        std::this_thread::sleep_for(std::chrono::milliseconds(15));
        std::string piece(std::min<size_t>(10000, 100000 - offset), 's');
        sink.write(piece.data(), piece.size());
        return true;
      });
    });
    r.Get("/big", [](const auto&, auto& res) { res.set_content(std::string(5000, 'b'), "text/plain"); });
    r.Get("/png", [](const auto&, auto& res) { res.set_content(PngBytes(), "image/png"); });
    // The content type says PNG but the bytes are not one, so the failure has to come from
    // decoding and not from the status or the type.
    r.Get("/notpng", [](const auto&, auto& res) { res.set_content("GIF89a....", "image/png"); });
    r.Get("/redirect", [](const auto&, auto& res) { res.set_redirect("/text"); });
    r.Get("/to-file", [](const auto&, auto& res) { res.set_redirect("file:///etc/hostname"); });
    server_.Start();
  }

  // Sends without waiting. Requests that need a header, a timeout or a size limit are sent by hand
  // instead, after these are set.
  std::shared_ptr<WebRequest> Sent(std::shared_ptr<WebRequest> request) {
    request->SendWebRequest();
    return request;
  }
  nlohmann::json JsonOf(const WebRequest& r) { return nlohmann::json::parse(r.downloadHandler()->text()); }
};

// The URL is taken by value, since a coroutine keeps its own copy across the suspension. The text
// and frame count are references, so the caller's variables must outlive the routine.
engine::Routine Fetch(std::string url, std::string& text, int& frames) {
  auto request = WebRequest::Get(url);
  const int start = engine::Time::frameCount();
  // Suspends here until the transfer is over; the frame counter read before and after shows how
  // many frames that took.
  co_await request->SendWebRequest();
  frames = engine::Time::frameCount() - start;
  text = std::string(request->downloadHandler()->text());
}

TEST_F(WebRequestTest, GetGivesBodyAndStatusWithoutError) {
  auto request = WebRequest::Get(server_.Url("/text"));
  auto op = request->SendWebRequest();
  EXPECT_FALSE(request->isDone()) << "nothing is sent within the call";
  EXPECT_EQ(request->result(), Result::InProgress);
  ASSERT_TRUE(Await(*request));
  EXPECT_TRUE(op->isDone());
  EXPECT_EQ(op->webRequest(), request);
  EXPECT_EQ(request->result(), Result::Success);
  EXPECT_EQ(request->responseCode(), 200);
  EXPECT_EQ(request->error(), "");
  EXPECT_EQ(request->downloadHandler()->text(), "hello");
  EXPECT_TRUE(request->downloadHandler()->isDone());
  EXPECT_EQ(request->downloadedBytes(), 5u);
  EXPECT_EQ(request->downloadProgress(), 1.f);
  EXPECT_EQ(op->progress(), 1.f);
}

TEST_F(WebRequestTest, RoutinesAwaitTheSend) {
  Host* host = engine::GameObject::Create("host")->AddComponent<Host>();
  std::string text;
  int frames = 0;
  engine::Routine r = host->StartCoroutine(Fetch(server_.Url("/text"), text, frames));
  // Bounded, so a transfer that never ends fails the checks below and does not hang the test. The
  // pause gives the server real time to answer.
  for (int i = 0; i < 5000 && !r.done(); ++i) {
    Frames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_EQ(text, "hello");
  // At least one frame must pass, because a send never completes within its own call.
  EXPECT_GE(frames, 1);
}

TEST_F(WebRequestTest, PostsRawBytesWithTheirContentTypeAndHeaders) {
  auto request = WebRequest::Post(server_.Url("/echo"), {'a', '=', '1'}, "text/plain");
  request->SetRequestHeader("X-Test", "yes");
  // Header names match without regard to case, so this replaces the value set above and does not
  // add a second header.
  request->SetRequestHeader("x-test", "replaced");
  request->SendWebRequest();
  ASSERT_TRUE(Await(*request));
  ASSERT_EQ(request->result(), Result::Success) << request->error();
  nlohmann::json echo = JsonOf(*request);
  EXPECT_EQ(echo["body"], "a=1");
  EXPECT_EQ(echo["type"], "text/plain");
  EXPECT_EQ(echo["header"], "replaced") << "a header set twice is replaced";
  EXPECT_EQ(request->uploadProgress(), 1.f);
}

TEST_F(WebRequestTest, PostsFormsUrlEncoded) {
  engine::WebForm form;
  form.AddField("name", "Ann & Bo");
  form.AddField("note", "100%=ok/é");
  // A space becomes a plus sign, and reserved or non-ASCII bytes become lower-case hex: "&" gives
  // %26, and "é" gives %c3%a9, its two UTF-8 bytes.
  EXPECT_EQ(std::string(form.data().begin(), form.data().end()), "name=Ann+%26+Bo&note=100%25%3dok%2f%c3%a9");
  auto request = Sent(WebRequest::Post(server_.Url("/echo"), form));
  ASSERT_TRUE(Await(*request));
  nlohmann::json echo = JsonOf(*request);
  EXPECT_EQ(echo["type"], "application/x-www-form-urlencoded");
  EXPECT_EQ(echo["name"], "Ann & Bo");
  EXPECT_EQ(echo["note"], "100%=ok/é");
}

TEST_F(WebRequestTest, HeadersThatCouldSmuggleLinesAreRefused) {
  auto request = WebRequest::Get(server_.Url("/header"));
  // A line break inside a header would end it and begin another one. The first call has the break
  // in the value, the second in the name; both are refused whole, and the third is accepted.
  request->SetRequestHeader("X-Test", "a\r\nX-Evil: 1");
  request->SetRequestHeader("X-Evil: 1\r\nX-Test", "b");
  request->SetRequestHeader("X-Test", "clean");
  EXPECT_EQ(log_.Count("Refused request header"), 2);
  request->SendWebRequest();
  ASSERT_TRUE(Await(*request));
  EXPECT_EQ(request->downloadHandler()->text(), "clean|0");
}

TEST_F(WebRequestTest, AnErrorStatusIsAProtocolErrorWithItsStatusLine) {
  auto request = Sent(WebRequest::Get(server_.Url("/missing")));
  ASSERT_TRUE(Await(*request));
  // The server did answer, so this is no connection error; the status and body stay readable.
  EXPECT_EQ(request->result(), Result::ProtocolError);
  EXPECT_EQ(request->responseCode(), 404);
  EXPECT_EQ(request->error(), "HTTP/1.1 404 Not Found");
  EXPECT_EQ(request->downloadHandler()->text(), "missing") << "the body of an error is kept";
}

TEST_F(WebRequestTest, AServerThatNeverAnswersTimesOutOnTheEngineClock) {
  auto request = WebRequest::Get(server_.Url("/stall"));
  request->set_timeout(2);
  request->SendWebRequest();
  // Each frame moves the engine clock by 0.5 s while only about 5 ms really pass. Three of them
  // give 1.5 s, so only a timeout counted in engine time can reach the limit of 2 s in this test.
  for (int i = 0; i < 3; ++i) {
    Frames(1, 0.5);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_FALSE(request->isDone()) << "1.5 s of 2";
  // Two more steps bring the clock to 2.5 s, one step beyond the limit.
  Frames(2, 0.5);
  ASSERT_TRUE(request->isDone());
  EXPECT_EQ(request->result(), Result::ConnectionError);
  EXPECT_EQ(request->error(), "Request timeout");
  EXPECT_EQ(request->responseCode(), 0);
}

TEST_F(WebRequestTest, ConnectionFailuresAreConnectionErrorsWithoutAStatus) {
  auto refused = Sent(WebRequest::Get("http://127.0.0.1:1/nothing-listens"));
  ASSERT_TRUE(Await(*refused));
  EXPECT_EQ(refused->result(), Result::ConnectionError);
  EXPECT_EQ(refused->responseCode(), 0);
  // Only the presence of a message is checked, as its wording is not the engine's own to fix.
  EXPECT_FALSE(refused->error().empty());

  auto dropped = Sent(WebRequest::Get(server_.Url("/drop")));
  ASSERT_TRUE(Await(*dropped));
  EXPECT_EQ(dropped->result(), Result::ConnectionError);
  // This is libcurl's wording for a body that ends before its announced length.
  EXPECT_NE(dropped->error().find("bytes remaining"), std::string::npos) << dropped->error();
  EXPECT_LT(dropped->downloadedBytes(), kDropLength);
}

TEST_F(WebRequestTest, AbortAndDisposeStopARunningRequestAtOnce) {
  auto request = Sent(WebRequest::Get(server_.Url("/stall")));
  // Lets the transfer get under way first, so that the abort meets a running request and not a
  // queued one.
  Frames(3);
  // A second send starts nothing new. It logs a message and returns an operation for the request
  // already running, which is done as soon as that request is.
  auto op = request->SendWebRequest();
  EXPECT_TRUE(log_.Contains("was sent or disposed already"));
  EXPECT_FALSE(op->isDone());
  request->Abort();
  // No frame runs between the abort and these checks: it takes effect within the call.
  EXPECT_TRUE(request->isDone());
  EXPECT_TRUE(op->isDone());
  EXPECT_EQ(request->result(), Result::ConnectionError);
  EXPECT_EQ(request->error(), "Request aborted");

  auto disposed = Sent(WebRequest::Get(server_.Url("/stall")));
  Frames(2);
  // Disposing aborts a running request as well, and also lets go of the download handler, so its
  // data cannot be read afterwards.
  disposed->Dispose();
  EXPECT_EQ(disposed->error(), "Request aborted");
  EXPECT_EQ(disposed->downloadHandler(), nullptr);
  disposed->set_url(server_.Url("/text"));
  EXPECT_TRUE(log_.Contains("The URL cannot change"));
}

TEST_F(WebRequestTest, DroppingTheLastReferenceStopsTheTransferAndReleasesWaiters) {
  auto request = Sent(WebRequest::Get(server_.Url("/stall")));
  Frames(2);
  // The operation does not keep its request alive. Once the request is gone it must still count as
  // done, or a routine waiting on it would never go on.
  auto op = request->SendWebRequest();
  request.reset();
  EXPECT_TRUE(op->isDone());
  EXPECT_EQ(op->webRequest(), nullptr);
  // Further frames show that the engine can carry on after a request was dropped in mid-transfer.
  Frames(2);
}

TEST_F(WebRequestTest, ReadsFileUrls) {
  qvtest::WriteFile(temp_ / "data.txt", "on disk");
  auto file = Sent(WebRequest::Get("file://" + (temp_ / "data.txt").string()));
  ASSERT_TRUE(Await(*file));
  EXPECT_EQ(file->result(), Result::Success) << file->error();
  EXPECT_EQ(file->downloadHandler()->text(), "on disk");

  auto missing = Sent(WebRequest::Get("file://" + (temp_ / "none.txt").string()));
  ASSERT_TRUE(Await(*missing));
  // A file has no HTTP status, so one that cannot be read counts as a connection error.
  EXPECT_EQ(missing->result(), Result::ConnectionError);
  EXPECT_FALSE(missing->error().empty());
}

TEST_F(WebRequestTest, RedirectsAreFollowedButNeverToLocalFiles) {
  auto web = Sent(WebRequest::Get(server_.Url("/redirect")));
  ASSERT_TRUE(Await(*web));
  EXPECT_EQ(web->downloadHandler()->text(), "hello");

  // The file scheme is accepted when a caller asks for it directly, as in ReadsFileUrls, but not
  // when a web server redirects to it.
  auto local = Sent(WebRequest::Get(server_.Url("/to-file")));
  ASSERT_TRUE(Await(*local));
  EXPECT_EQ(local->result(), Result::ConnectionError);
  EXPECT_TRUE(local->downloadHandler()->data().empty());
}

TEST_F(WebRequestTest, ProgressRisesDuringASlowDownload) {
  auto request = Sent(WebRequest::Get(server_.Url("/slow")));
  std::vector<float> seen;
  // The cap on samples ends the loop if the download never does.
  while (!request->isDone() && seen.size() < 10000) {
    Frames(1);
    seen.push_back(request->downloadProgress());
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ASSERT_TRUE(request->isDone());
  // Equal neighbours are allowed, since several frames can pass between two pieces.
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
  // A value in between proves that progress does not simply jump from 0 to 1; one piece of this
  // body adds about 0.1.
  EXPECT_TRUE(std::any_of(seen.begin(), seen.end(), [](float p) { return p > 0.05f && p < 0.95f; }));
  EXPECT_EQ(request->downloadHandler()->data().size(), 100000u);
}

TEST_F(WebRequestTest, BodiesBeyondTheHandlersLimitAreRefused) {
  auto request = WebRequest::Get(server_.Url("/big"));
  // The body has 5000 bytes. The refusal comes from the handler and not from the server, which is
  // why the status below is still 200.
  request->downloadHandler()->set_maxBytes(1000);
  request->SendWebRequest();
  ASSERT_TRUE(Await(*request));
  EXPECT_EQ(request->result(), Result::DataProcessingError);
  EXPECT_NE(request->error().find("exceeds the limit of 1000"), std::string::npos) << request->error();
  EXPECT_EQ(request->responseCode(), 200);
}

TEST_F(WebRequestTest, DownloadsTexturesAndRefusesWhatDoesNotDecode) {
  auto png = Sent(engine::WebRequestTexture::GetTexture(server_.Url("/png")));
  ASSERT_TRUE(Await(*png));
  ASSERT_EQ(png->result(), Result::Success) << png->error();
  engine::Texture2D* texture = engine::DownloadHandlerTexture::GetContent(*png);
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->width(), 5);
  EXPECT_EQ(texture->height(), 4);

  auto bad = Sent(engine::WebRequestTexture::GetTexture(server_.Url("/notpng")));
  ASSERT_TRUE(Await(*bad));
  EXPECT_EQ(bad->result(), Result::DataProcessingError);
  EXPECT_NE(bad->error().find("Failed to decode texture"), std::string::npos);
  EXPECT_EQ(engine::DownloadHandlerTexture::GetContent(*bad), nullptr);
}

}  // namespace
