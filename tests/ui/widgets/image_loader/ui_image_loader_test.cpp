#include "ui/widgets/ui_image_loader.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <unordered_map>
#include <utility>

#include "engine/assets/sprite.h"
#include "engine/core/gameobject.h"
#include "engine/ui/text/unicode/utf16.h"
#include "support/engine_test.h"
#include "support/loopback_server.h"
#include "support/png.h"

namespace {

namespace fs = std::filesystem;
using qv::UIImageLoader;

TEST(UIImageLoaderHashTest, HashesUtf16UnitsInPairsAsSignedThirtyTwoBits) {
  struct Case {
    std::u16string url;
    int32_t hash;
  };
  const Case cases[] = {
      {u"", 371857150},
      {u"a", 372029373},
      {u"ab", 1093630535},
      {u"abc", 1099313834},
      {u"http://x/3.png", -2080261827},
      {u"\U0001F600", 1126268081},                 // a surrogate pair: two units
      {std::u16string(u"ab\0cd", 5), 1093630535},  // a unit 0 ends the text
  };
  for (const Case& c : cases) EXPECT_EQ(UIImageLoader::UrlHash(c.url), c.hash) << engine::utf16::ToUtf8(c.url);
}

class UIImageLoaderTest : public qvtest::EngineTest {
 protected:
  UIImageLoaderTest() {
    auto png = [this](int size) {
      return [this, size](const httplib::Request& req, httplib::Response& res) {
        ++hits_;
        if (req.has_param("stall")) {
          while (!releaseStalled_) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        res.set_content(qvtest::PngOf(size, size), "image/png");
      };
    };
    server_.routes().Get("/a.png", png(2));
    server_.routes().Get("/b.png", png(3));
    server_.routes().Get(R"(/c/(\w+))", png(4));
    server_.routes().Get("/missing.png", [this](const httplib::Request&, httplib::Response& res) {
      ++hits_;
      res.status = 404;
      res.set_content(qvtest::PngOf(2, 2), "image/png");
    });
    server_.routes().Get("/garbage.png", [this](const httplib::Request&, httplib::Response& res) {
      ++hits_;
      res.set_content("not a picture", "image/png");
    });
    server_.routes().set_keep_alive_max_count(1);  // no idle connection to wait for at teardown
    server_.Start();
    image_ = go_->AddComponent<engine::Image>();
    loader_ = go_->AddComponent<UIImageLoader>();  // takes the image as its target
    Frames(1);                                     // past Start, which loads the (still empty) address set beforehand
  }
  ~UIImageLoaderTest() override { releaseStalled_ = true; }

  std::string CacheFile(const std::string& url) const {
    return UIImageLoader::cachePath() + std::to_string(UIImageLoader::UrlHash(engine::utf16::FromUtf8(url)));
  }
  // Runs frames (the web pump among them) until `done` holds, at most a few seconds.
  void RunUntil(const std::function<bool()>& done) {
    for (int i = 0; i < 3000 && !done(); ++i) {
      Frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  // Loads `url` into `image` and runs until the load completed or every request has been answered.
  void LoadAndWait(const std::string& url, engine::Image* image = nullptr) {
    const int before = completed_;
    loader_->LoadImage(
        url, image, [this] { ++began_; }, [this] { ++completed_; });
    RunUntil([&] { return completed_ > before; });
  }
  // Runs frames until no request is in flight, for loads that must fail.
  void Settle(int frames = 200) {
    for (int i = 0; i < frames; ++i) {
      Frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  int SpriteSize(engine::Image* image) const {
    return image->sprite() != nullptr ? static_cast<int>(image->sprite()->rect().width) : 0;
  }

  qvtest::LoopbackServer server_;
  std::atomic<int> hits_{0};
  std::atomic<bool> releaseStalled_{false};
  engine::GameObject* go_ = engine::GameObject::Create("loader");
  UIImageLoader* loader_ = nullptr;
  engine::Image* image_ = nullptr;
  int began_ = 0, completed_ = 0;
};

TEST_F(UIImageLoaderTest, DownloadsOnceThenServesTheAddressFromTheCache) {
  EXPECT_TRUE(fs::is_directory(UIImageLoader::cachePath()));  // made at creation, before any load
  const std::string url = server_.Url("/a.png");
  LoadAndWait(url);
  EXPECT_EQ(completed_, 1);
  EXPECT_EQ(began_, 1);
  EXPECT_EQ(SpriteSize(image_), 2);
  EXPECT_EQ(image_->sprite()->pivot().x, 0);
  EXPECT_TRUE(fs::exists(CacheFile(url)));
  EXPECT_EQ(qvtest::ReadFile(CacheFile(url) + ".url"), url);
  EXPECT_EQ(loader_->imageUrl(), url);

  image_->set_sprite(nullptr);
  LoadAndWait(url);
  EXPECT_EQ(completed_, 2);
  EXPECT_EQ(began_, 1);  // no download this time
  EXPECT_EQ(hits_, 1);
  EXPECT_EQ(SpriteSize(image_), 2);
}

TEST_F(UIImageLoaderTest, AnEmptyAddressKeepsTheCallbacksAndTargetButLoadsNothing) {
  engine::Image* other = engine::GameObject::Create("other")->AddComponent<engine::Image>();
  loader_->LoadImage(
      "", other, [this] { ++began_; }, [this] { ++completed_; });
  EXPECT_EQ(loader_->targetImage(), other);
  loader_->LoadImage(server_.Url("/a.png"));  // the stored callbacks and target
  RunUntil([&] { return completed_ == 1; });
  EXPECT_EQ(began_, 1);
  EXPECT_EQ(SpriteSize(other), 2);
  EXPECT_EQ(image_->sprite(), nullptr);
}

TEST_F(UIImageLoaderTest, FailedAnswersTouchNothingAndCacheNothing) {
  for (const char* path : {"/missing.png", "/garbage.png", "/nowhere.png"}) {
    SCOPED_TRACE(path);
    const std::string url = path == std::string("/nowhere.png") ? "http://127.0.0.1:1/x.png" : server_.Url(path);
    const int began = began_;
    loader_->LoadImage(
        url, nullptr, [this] { ++began_; }, [this] { ++completed_; });
    Settle();
    EXPECT_EQ(began_, began + 1);
    EXPECT_EQ(completed_, 0);
    EXPECT_EQ(image_->sprite(), nullptr);
    EXPECT_FALSE(fs::exists(CacheFile(url)));
  }
}

TEST_F(UIImageLoaderTest, ABrokenCacheFileIsDeletedAndDownloadedAgain) {
  const std::string url = server_.Url("/b.png");
  for (const std::string& broken : {std::string("garbage"), qvtest::PngOf(3, 3).substr(0, 20)}) {
    qvtest::WriteFile(CacheFile(url), broken);
    qvtest::WriteFile(CacheFile(url) + ".url", url);
    image_->set_sprite(nullptr);
    LoadAndWait(url);
    EXPECT_EQ(SpriteSize(image_), 3);
  }
  EXPECT_EQ(began_, 2);
  EXPECT_EQ(hits_, 2);
  // Both downloads replaced the broken file with a picture that decodes.
  image_->set_sprite(nullptr);
  LoadAndWait(url);
  EXPECT_EQ(began_, 2);
}

TEST_F(UIImageLoaderTest, ALaterLoadOfTheImageWinsOverASlowerEarlierOne) {
  loader_->LoadImage(server_.Url("/a.png?stall=1"), nullptr, nullptr, [this] { ++completed_; });
  LoadAndWait(server_.Url("/b.png"));
  EXPECT_EQ(SpriteSize(image_), 3);
  releaseStalled_ = true;
  Settle();
  EXPECT_EQ(hits_, 2);
  EXPECT_EQ(SpriteSize(image_), 3);  // the slow answer arrived last and lost
  EXPECT_EQ(completed_, 1);
  // It was cached all the same.
  EXPECT_TRUE(fs::exists(CacheFile(server_.Url("/a.png?stall=1"))));
}

// Two addresses of this server that differ in two even code units chosen so that their hashes
// collide: flipping the low bit of one unit changes its accumulator by a product the next unit
// can cancel by XOR.
std::pair<std::string, std::string> CollidingPair(std::string prefix) {
  if (engine::utf16::Length(prefix) % 2 != 0) prefix += '0';
  const std::string alphabet = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  std::unordered_map<int32_t, std::string> seen;
  for (char x0 : alphabet)
    for (char x1 : alphabet) {
      std::string url = prefix + x0 + 'y' + x1 + 'y';
      auto [it, added] = seen.emplace(UIImageLoader::UrlHash(engine::utf16::FromUtf8(url)), url);
      if (!added) return {it->second, url};
    }
  return {};
}

TEST_F(UIImageLoaderTest, TwoAddressesOfOneHashDoNotShareAPicture) {
  const auto [first, second] = CollidingPair(server_.Url("/c/"));
  ASSERT_FALSE(second.empty());
  ASSERT_EQ(CacheFile(first), CacheFile(second));

  LoadAndWait(first);
  LoadAndWait(second);
  EXPECT_EQ(began_, 2);  // the second address missed though the file existed
  EXPECT_EQ(qvtest::ReadFile(CacheFile(second) + ".url"), second);
  LoadAndWait(second);
  EXPECT_EQ(began_, 2);
  LoadAndWait(first);
  EXPECT_EQ(began_, 3);
  EXPECT_EQ(completed_, 4);
}

TEST_F(UIImageLoaderTest, ANegativeHashNamesTheFileWithItsSign) {
  // Addresses of this server whose hash is negative are as common as any other.
  std::string url;
  for (int n = 0; url.empty(); ++n) {
    std::string candidate = server_.Url("/c/" + std::to_string(n));
    if (UIImageLoader::UrlHash(engine::utf16::FromUtf8(candidate)) < 0) url = candidate;
  }
  LoadAndWait(url);
  EXPECT_EQ(completed_, 1);
  EXPECT_EQ(fs::path(CacheFile(url)).filename().string().front(), '-');
  EXPECT_TRUE(fs::exists(CacheFile(url)));
}

TEST_F(UIImageLoaderTest, StartLoadsTheAddressSetBeforehand) {
  engine::GameObject* inactive = engine::GameObject::Create("later");
  inactive->SetActive(false);
  auto* image = inactive->AddComponent<engine::Image>();
  auto* loader = inactive->AddComponent<UIImageLoader>();
  loader->set_imageUrl(server_.Url("/a.png"));
  loader->onLoadComplete = [this] { ++completed_; };
  inactive->SetActive(true);
  RunUntil([&] { return completed_ == 1; });
  EXPECT_EQ(loader->targetImage(), image);
  EXPECT_EQ(SpriteSize(image), 2);
}

}  // namespace
