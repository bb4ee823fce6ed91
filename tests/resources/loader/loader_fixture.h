// The fixture of the resource-loader tests: a fresh engine (its bundle cache and streaming
// assets in a temp folder), bundles made with the content builder, and a loopback server that
// serves them, fails, stalls, trickles and drops connections.
#pragma once

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/assets/bundle_cache.h"
#include "engine/assets/bundle_manifest.h"
#include "engine/core/engine.h"
#include "engine/core/facades.h"
#include "resources/game_res_loader.h"
#include "support/engine_test.h"
#include "support/loopback_server.h"
#include "tools/content/asset_sources.h"
#include "tools/content/content_builder.h"
#include "tools/content/sprite_sheets.h"

namespace qvtest {

// A bundle made for a test: its name, its hash text and its file bytes.
struct TestBundle {
  std::string name;
  std::string hash;
  std::string bytes;
};

// What a load callback reported.
struct LoadOutcome {
  int calls = 0;
  bool ok = false;
  bool done() const { return calls > 0; }
};

class LoaderTest : public EngineTest {
 protected:
  using Files = std::vector<std::pair<std::string, std::string>>;  // asset path, bytes

  LoaderTest() {
    auto& r = server_.routes();
    r.Get(R"(/cdn/(.+))", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard lock(mutex_);
      ++hits_[req.matches[1]];
      auto it = served_.find(req.matches[1]);
      if (it == served_.end()) {
        res.status = 404;
        return;
      }
      res.set_content(it->second, "application/octet-stream");
    });
    r.Get(R"(/stall/(.+))", [this](const auto&, auto& res) {
      server_.StallUntilReleased();
      res.status = 503;
    });
    r.Get(R"(/drop/(.+))", [this](const httplib::Request& req, httplib::Response& res) {
      const std::string bytes = Served(req.matches[1]);
      res.set_content_provider(bytes.size(), "application/octet-stream",
                               [bytes](size_t offset, size_t, httplib::DataSink& sink) {
                                 if (offset > 0) return false;  // the connection goes after the first half
                                 sink.write(bytes.data(), bytes.size() / 2);
                                 return true;
                               });
    });
    r.Get(R"(/trickle/(.+))", [this](const httplib::Request& req, httplib::Response& res) {
      const std::string bytes = Served(req.matches[1]);
      res.set_content_provider(bytes.size(), "application/octet-stream",
                               [this, bytes](size_t offset, size_t, httplib::DataSink& sink) {
                                 // One piece per permission, so the test decides when progress moves.
                                 while (trickle_allowed_ <= trickle_sent_ && !stopping_)
                                   std::this_thread::sleep_for(std::chrono::milliseconds(1));
                                 if (stopping_) return false;
                                 const size_t piece = std::min(kTricklePiece, bytes.size() - offset);
                                 sink.write(bytes.data() + offset, piece);
                                 ++trickle_sent_;
                                 return true;
                               });
    });
    server_.Start();
    loader_ = qv::GameResLoader::INSTANCE();
  }
  // The engine goes first: it closes its connections, so the server stops without waiting.
  ~LoaderTest() override {
    stopping_ = true;
    engine_.reset();
  }

  static constexpr size_t kTricklePiece = 512;

  // A bundle of the given assets, built under `name`; its hash is the builder's content hash.
  // Sprite sheets (".sprites" beside their texture) become sprite records, as the builder makes them.
  static TestBundle MakeBundle(const std::string& name, const Files& files, bool compress = true) {
    std::vector<engine::BundleAssetSource> assets;
    for (const auto& [path, bytes] : files) assets.push_back(qvcontent::MakeAsset(path, {bytes.begin(), bytes.end()}));
    std::string error;
    EXPECT_TRUE(qvcontent::ExpandSpriteSheets(assets, error)) << error;
    const std::string hash = qvcontent::ContentHash(assets).ToString();
    std::vector<uint8_t> built = qvcontent::BuildBundle(name, std::move(assets), compress);
    return {name, hash, {built.begin(), built.end()}};
  }
  // A manifest bundle `manifestName` listing `bundles` in order.
  static TestBundle MakeManifest(const std::string& manifestName, const std::vector<TestBundle>& bundles) {
    std::vector<engine::AssetBundleManifest::Bundle> listed;
    for (const TestBundle& b : bundles) listed.push_back({b.name, engine::Hash128::Parse(b.hash), {}});
    std::vector<uint8_t> built = qvcontent::BuildManifestBundle(manifestName, listed);
    const std::string hash = qvcontent::ContentHash({qvcontent::MakeAsset(manifestName, built)}).ToString();
    return {manifestName, hash, {built.begin(), built.end()}};
  }

  // Places the bundle file in the streaming-assets folder (the packaged copy).
  void Package(const TestBundle& b, const std::string& bytes = {}) {
    WriteFile(std::filesystem::path(engine::Application::streamingAssetsPath()) / b.name,
              bytes.empty() ? b.bytes : bytes);
  }
  // Serves the bytes under /cdn/<name> (and the other routes).
  void Serve(const std::string& name, const std::string& bytes) {
    std::lock_guard lock(mutex_);
    served_[name] = bytes;
  }
  void Serve(const TestBundle& b) { Serve(b.name, b.bytes); }
  int Hits(const std::string& name) {
    std::lock_guard lock(mutex_);
    return hits_[name];
  }
  std::string Url(const std::string& route, const std::string& name) const { return server_.Url(route + name); }

  // Runs frames of `seconds` (with short real pauses, so that the server gets to answer) until
  // `done` holds or ten real seconds have passed; true when it holds.
  bool RunUntil(const std::function<bool()>& done, double seconds = 1.0 / 60.0) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < until) {
      if (done()) return true;
      Frames(1, seconds);
      std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    return done();
  }
  bool RunUntilDone(const LoadOutcome& outcome) {
    return RunUntil([&] { return outcome.done(); });
  }

  static qv::GameResLoader::LoadDoneCallback Capture(LoadOutcome& outcome) {
    return [&outcome](bool ok) {
      ++outcome.calls;
      outcome.ok = ok;
    };
  }

  // Loads one bundle from the URLs and runs frames until the callback has been called.
  LoadOutcome LoadFromUrls(const TestBundle& b, std::vector<std::string> urls, const std::string& manifest = "Main") {
    LoadOutcome outcome;
    loader_->LoadAssetBundle(b.name, manifest, b.hash, std::move(urls), false, Capture(outcome));
    EXPECT_TRUE(RunUntilDone(outcome)) << b.name;
    return outcome;
  }
  LoadOutcome LoadFromPackage(const TestBundle& b, const std::string& manifest = "Main") {
    LoadOutcome outcome;
    loader_->LoadAssetBundle(b.name, manifest, b.hash, {}, true, Capture(outcome));
    EXPECT_TRUE(RunUntilDone(outcome)) << b.name;
    return outcome;
  }

  // The packaged bundle list the bundle settings read ("bundleSetting").
  static void SetPackagedBundles(const std::string& manifestName, const std::vector<TestBundle>& bundles) {
    nlohmann::json list = nlohmann::json::array();
    for (const TestBundle& b : bundles)
      list.push_back({{"bundleName", b.name}, {"manifestName", manifestName}, {"hash", b.hash}, {"size", 1}});
    engine::Resources::Register("bundleSetting", nlohmann::json{{"bundles", list}}.dump());
  }

  bool HttpReportSent() const { return engine_->FindByName("Http") != nullptr; }

  LoopbackServer server_;
  qv::GameResLoader* loader_ = nullptr;
  std::atomic<int> trickle_allowed_{0};
  std::atomic<int> trickle_sent_{0};
  std::atomic<bool> stopping_{false};

 private:
  std::string Served(const std::string& name) {
    std::lock_guard lock(mutex_);
    return served_[name];
  }
  std::mutex mutex_;
  std::map<std::string, std::string> served_;
  std::map<std::string, int> hits_;
};

}  // namespace qvtest
