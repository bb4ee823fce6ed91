/*
 * Runs the image download and screenshot helpers against a loopback HTTP server and the engine's
 * temporary cache folder. A request starts in the call, frames are then stepped until the callback
 * fills an optional, and the test compares the reported path, the file on disk, the log and the
 * number of requests the server saw. An optional that is still empty means no report yet, which is
 * how the tests tell an answer given inside the call from one that needs a frame.
 */
#include <gmock/gmock.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include "engine/assets/texture2d.h"
#include "engine/core/engine.h"
#include "engine/core/facades.h"
#include "services/utils/images/c_utils_images.h"
#include "support/engine_test.h"
#include "support/loopback_server.h"

namespace {

namespace fs = std::filesystem;

struct Saved {
  std::string path;
  bool success = false;
};

// Routes are registered before the server starts, and both count the request before answering, so
// hits_ also covers failed downloads.
class ImageUtilsTest : public qvtest::EngineTest {
 protected:
  ImageUtilsTest() {
    server_.routes().Get("/img.png", [this](const httplib::Request&, httplib::Response& res) {
      ++hits_;
      // The explicit length of 10 covers byte 0x89 plus the nine characters after it. This is no
      // decodable image, so the download test shows that the bytes are stored as received.
      res.set_content(std::string("\x89PNG-bytes", 10), "image/png");
    });
    server_.routes().Get("/missing.png", [this](const httplib::Request&, httplib::Response& res) {
      ++hits_;
      res.status = 404;
      res.set_content("not here", "text/plain");
    });
    server_.routes().set_keep_alive_max_count(1);  // no idle connection to wait for at teardown
    server_.Start();
    fs::create_directories(cache());
  }

  fs::path cache() const { return engine::Application::temporaryCachePath(); }
  // The callback holds a reference to the optional, so the optional must outlive any pending
  // download or capture.
  qv::CUtils::ImageSavedCallback Into(std::optional<Saved>& out) {
    return [&out](std::string path, bool success) { out = Saved{std::move(path), success}; };
  }
  // Runs frames (the web pump among them) until `saved` is reported.
  void RunUntil(const std::optional<Saved>& saved) {
    // Gives up after 2000 rounds, at least two seconds of sleeping, so a lost callback fails the
    // caller's ASSERT_TRUE instead of hanging. The sleep leaves the server's thread time to answer
    // between frames.
    for (int i = 0; i < 2000 && !saved; ++i) {
      Frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }

  qvtest::LoopbackServer server_;
  // Atomic because the server's handlers increment it on another thread while the test reads it.
  std::atomic<int> hits_{0};
};

TEST_F(ImageUtilsTest, DownloadsOnceAndKeepsTheImageUnderItsKey) {
  std::optional<Saved> saved;
  qv::CUtils::DownloadImage("share/a.png", server_.Url("/img.png"), Into(saved));
  RunUntil(saved);
  ASSERT_TRUE(saved);
  EXPECT_TRUE(saved->success);
  EXPECT_EQ(saved->path, (cache() / "share/a.png").string());
  EXPECT_EQ(qvtest::ReadFile(saved->path), std::string("\x89PNG-bytes", 10));
  EXPECT_TRUE(log_.Contains("Screenshot saved: " + saved->path));

  // The file exists now: reported at once, no second request.
  std::optional<Saved> again;
  // No frames run between this call and the assertion, so the callback has to fire inside
  // DownloadImage.
  qv::CUtils::DownloadImage("share/a.png", server_.Url("/img.png"), Into(again));
  ASSERT_TRUE(again);
  EXPECT_TRUE(again->success);
  EXPECT_EQ(hits_, 1);
  EXPECT_TRUE(log_.Contains("Path exist: " + saved->path));
}

TEST_F(ImageUtilsTest, AnEmptyKeyIsTheShareImage) {
  std::optional<Saved> saved;
  qv::CUtils::DownloadImage("", server_.Url("/img.png"), Into(saved));
  RunUntil(saved);
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->path, (cache() / "WeChatShare.png").string());
}

TEST_F(ImageUtilsTest, AnErrorAnswerSavesNothing) {
  std::optional<Saved> saved;
  qv::CUtils::DownloadImage("b.png", server_.Url("/missing.png"), Into(saved));
  RunUntil(saved);
  ASSERT_TRUE(saved);
  EXPECT_FALSE(saved->success);
  EXPECT_FALSE(fs::exists(cache() / "b.png"));

  std::optional<Saved> refused;
  // Here the connection itself fails, unlike the 404 above, which is a complete answer with an
  // error status.
  qv::CUtils::DownloadImage("c.png", "http://127.0.0.1:1/none.png", Into(refused));
  RunUntil(refused);
  ASSERT_TRUE(refused);
  EXPECT_FALSE(refused->success);
  // Stricter than looking for c.png: a partial or temporary file left by either failure would also
  // show up.
  EXPECT_TRUE(fs::is_empty(cache()));
}

TEST_F(ImageUtilsTest, KeysOutsideTheCacheFolderAreRefused) {
  // Three ways out of the folder: a direct climb, a climb hidden behind a subfolder
  // (a/../../escape.png reduces to ../escape.png), and an absolute path.
  for (const char* key : {"../escape.png", "a/../../escape.png", "/tmp/escape.png"}) {
    SCOPED_TRACE(key);
    std::optional<Saved> saved;
    qv::CUtils::DownloadImage(key, server_.Url("/img.png"), Into(saved));
    ASSERT_TRUE(saved) << "refused at once";
    EXPECT_FALSE(saved->success);
    std::optional<Saved> shot;
    qv::CUtils::CaptureScreenshot(key, 90, Into(shot));
    ASSERT_TRUE(shot);
    EXPECT_FALSE(shot->success);
  }
  // Gives a request or capture that was queued despite the refusal time to act before the checks
  // below.
  Frames(3);
  EXPECT_EQ(hits_, 0);
  EXPECT_FALSE(fs::exists(cache().parent_path() / "escape.png"));
}

TEST_F(ImageUtilsTest, ScreenshotsEncodeTheRenderedFrameByTheKeysExtension) {
  for (const char* key : {"shot.png", "shot.jpg"}) {
    SCOPED_TRACE(key);
    std::optional<Saved> saved;
    qv::CUtils::CaptureScreenshot(key, 0, Into(saved));
    // The capture needs a rendered frame, so nothing may be reported before Frames(1).
    EXPECT_FALSE(saved) << "waits for the end of the frame";
    Frames(1);
    ASSERT_TRUE(saved);
    EXPECT_TRUE(saved->success);
    const std::string bytes = qvtest::ReadFile(saved->path);
    engine::Texture2D image("read", 1, 1);
    std::string error;
    // Decoding proves that the file holds a real image; the 1x1 texture takes its size from the
    // data, which must match the screen.
    ASSERT_TRUE(image.LoadImage({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}, error)) << error;
    EXPECT_EQ(image.width(), engine::Screen::width());
    EXPECT_EQ(image.height(), engine::Screen::height());
    EXPECT_TRUE(log_.Contains("Capture Screenshot At Path: " + saved->path));
  }
}

TEST_F(ImageUtilsTest, AScreenshotUnderAnotherExtensionWritesNothing) {
  std::optional<Saved> saved;
  qv::CUtils::CaptureScreenshot("shot.bmp", 90, Into(saved));
  Frames(1);
  ASSERT_TRUE(saved);
  EXPECT_FALSE(saved->success);
  // The path is reported on failure too, which lets the test check that nothing was written there.
  EXPECT_FALSE(fs::exists(saved->path));
  EXPECT_TRUE(log_.Contains("Capture Screenshot Failed ImgKey:shot.bmp"));
  EXPECT_TRUE(log_.Contains("Capture Screenshot At Path: " + saved->path));
}

}  // namespace
