// Asset look-up by path: LoadRes of one path with 10 and with 2,000 registered bundles of 50
// assets each. The index from path to bundle should make both cost the same (within 1.2x), for a
// path that is found as for one that no bundle holds. Figures are medians of the repetitions.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "resources/game_res_loader.h"
#include "tools/content/asset_sources.h"
#include "tools/content/content_builder.h"

namespace {

namespace fs = std::filesystem;

constexpr int kAssetsPerBundle = 50;

// An engine whose streaming-assets folder holds `bundles` packaged bundles, all registered.
class LoadedBundles {
 public:
  explicit LoadedBundles(int bundles)
      : root_(fs::temp_directory_path() /
              ("qvbench-resources-" + std::to_string(::getpid()) + "-" + std::to_string(bundles))) {
    engine::EngineOptions options;
    options.app.streamingAssetsPath = (root_ / "streaming").string();
    options.app.persistentDataPath = (root_ / "persistent").string();
    fs::create_directories(options.app.streamingAssetsPath);
    engine_ = std::make_unique<engine::Engine>(std::move(options));
    qv::GameResLoader* loader = qv::GameResLoader::INSTANCE();
    int loaded = 0;
    for (int b = 0; b < bundles; ++b) {
      const std::string name = "bundle" + std::to_string(b);
      std::vector<engine::BundleAssetSource> assets;
      for (int a = 0; a < kAssetsPerBundle; ++a)
        assets.push_back(qvcontent::MakeAsset("Assets/Game/" + name + "/asset" + std::to_string(a) + ".txt", {'x'}));
      const std::string hash = qvcontent::ContentHash(assets).ToString();
      const std::vector<uint8_t> bytes = qvcontent::BuildBundle(name, std::move(assets));
      std::ofstream(root_ / "streaming" / name, std::ios::binary)
          .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
      loader->LoadAssetBundle(name, "Main", hash, {}, true, [&loaded](bool ok) { loaded += ok ? 1 : 0; });
    }
    while (loaded < bundles) engine_->Step();
    lastPath_ = "bundle" + std::to_string(bundles - 1) + "/asset" + std::to_string(kAssetsPerBundle - 1) + ".txt";
  }
  ~LoadedBundles() {
    engine_.reset();
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  const std::string& lastPath() const { return lastPath_; }

 private:
  fs::path root_;
  std::unique_ptr<engine::Engine> engine_;
  std::string lastPath_;
};

void BM_LoadResFound(benchmark::State& state) {
  LoadedBundles bundles(static_cast<int>(state.range(0)));
  qv::GameResLoader* loader = qv::GameResLoader::INSTANCE();
  // The asset of the bundle registered last: a scan would visit every bundle before it.
  const std::string path = bundles.lastPath();
  if (loader->LoadRes(path, engine::AssetType::Any()) == nullptr) state.SkipWithError("the asset was not found");
  for (auto _ : state) benchmark::DoNotOptimize(loader->LoadRes(path, engine::AssetType::Any()));
}
BENCHMARK(BM_LoadResFound)
    ->Arg(10)
    ->Arg(2000)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kNanosecond);

void BM_LoadResMissing(benchmark::State& state) {
  LoadedBundles bundles(static_cast<int>(state.range(0)));
  qv::GameResLoader* loader = qv::GameResLoader::INSTANCE();
  for (auto _ : state)
    benchmark::DoNotOptimize(loader->LoadRes("ui/nobody/holds/this.prefab", engine::AssetType::Any()));
}
BENCHMARK(BM_LoadResMissing)
    ->Arg(10)
    ->Arg(2000)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
