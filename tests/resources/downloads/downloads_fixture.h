// The fixture of the download tests: the resource-loader fixture (engine, real bundles made by
// the content builder, a loopback server that serves, fails, stalls and trickles) plus helpers
// that record what download callbacks heard.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/assets/bundle_cache.h"
#include "resources/downloads/game_async_res.h"
#include "resources/downloads/game_res_downloader.h"
#include "resources/loader/loader_fixture.h"

namespace qvtest {

// One report of a downloader task.
struct TaskReport {
  int32_t state;
  float progress;
  int32_t size;
  int32_t count;
};

class DownloadTest : public LoaderTest {
 protected:
  engine::BundleCache& cache() { return engine::BundleCache::Current(); }
  bool Cached(const TestBundle& b) { return cache().IsVersionCached(b.name, engine::Hash128::Parse(b.hash)); }
  // The cached file of a bundle version.
  std::filesystem::path CacheFile(const TestBundle& b) const {
    return std::filesystem::path(engine::BundleCache::Current().path()) / b.name /
           engine::Hash128::Parse(b.hash).ToString() / "__data";
  }

  static qv::GameResDownloadTask::StateCallback Record(std::vector<TaskReport>& into) {
    return [&into](int32_t state, float progress, int32_t size, int32_t count) {
      into.push_back({state, progress, size, count});
    };
  }
  static bool Ended(const std::vector<TaskReport>& reports) { return !reports.empty() && reports.back().state >= 2; }

  // The on-demand register as the scripts fill it: one record per bundle, served under
  // /cdn/<name> unless other URLs are given.
  struct OnDemand {
    TestBundle bundle;
    std::string asset;  // the asset path the table maps to the bundle
    std::vector<std::string> urls = {};
    std::string loadSource = "";
  };
  void Register(const std::vector<OnDemand>& bundles, const std::string& manifest = "Extra") {
    nlohmann::json list = nlohmann::json::array();
    qv::GameAsyncRes::BundleConfig config;
    for (const OnDemand& d : bundles) {
      nlohmann::json urls = nlohmann::json::array();
      if (d.urls.empty()) {
        urls.push_back(Url("/cdn/", d.bundle.name));
      } else {
        for (const std::string& u : d.urls) urls.push_back(u);
      }
      list.push_back({{"bundleName", d.bundle.name},
                      {"manifestName", manifest},
                      {"size", static_cast<int>(d.bundle.bytes.size())},
                      {"hash", d.bundle.hash},
                      {"loadSource", d.loadSource},
                      {"urls", urls}});
      config.emplace_back(d.asset, d.bundle.name);
    }
    qv::GameAsyncRes::Init(list.dump());
    qv::GameAsyncRes::InitBundleConfig(config);
  }
  static int32_t Size(const TestBundle& b) { return static_cast<int32_t>(b.bytes.size()); }
};

}  // namespace qvtest
