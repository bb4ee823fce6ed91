// The resource facade's look-up by full path: GameRes.Load of one path with 2 and with 200
// registered manifests. The index from path to answering bundle should make both cost the same
// (within 1.3x), for an asset of the manifest registered last (which a walk over the groups
// would reach last) and for a path that no group holds.
//
// "settings": every manifest carries its "_meta" setting, so each bundle answers only for its
// own source folder. "plain": manifests without settings, whose bundles every full-path search
// has to ask; the index then checks each of them for a new copy on every call.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/bundle_manifest.h"
#include "engine/assets/text_asset.h"
#include "engine/core/engine.h"
#include "resources/game_res/game_res.h"
#include "tools/content/asset_sources.h"
#include "tools/content/content_builder.h"

namespace {

namespace fs = std::filesystem;

constexpr int kAssetsPerBundle = 20;

std::string Numbered(const char* prefix, int i) {
  char text[32];
  std::snprintf(text, sizeof text, "%s%03d", prefix, i);
  return text;
}

// An engine whose streaming-assets folder holds `manifests` manifests of one bundle each, all
// opened through the facade and loaded.
class OpenedManifests {
 public:
  OpenedManifests(int manifests, bool withSettings)
      : root_(fs::temp_directory_path() / ("qvbench-gameres-" + std::to_string(::getpid()))) {
    fs::remove_all(root_);
    engine::EngineOptions options;
    options.app.streamingAssetsPath = (root_ / "streaming").string();
    options.app.persistentDataPath = (root_ / "persistent").string();
    fs::create_directories(options.app.streamingAssetsPath);
    engine_ = std::make_unique<engine::Engine>(std::move(options));
    int opened = 0;
    std::vector<std::shared_ptr<qv::CrossAssetBundleGroup>> groups;
    for (int m = 0; m < manifests; ++m) {
      const std::string manifest = Numbered("M", m);
      const std::string folder = "Assets/Game/" + manifest;
      std::vector<engine::AssetBundleManifest::Bundle> listed;
      std::vector<engine::BundleAssetSource> assets;
      for (int a = 0; a < kAssetsPerBundle; ++a)
        assets.push_back(qvcontent::MakeAsset(folder + "/asset" + std::to_string(a) + ".txt", {'x'}));
      listed.push_back(Write(Numbered("m", m), std::move(assets)));
      if (withSettings) {
        const std::string setting = R"({"assetBundlePaths": [{"srcPath": ")" + folder + R"(", "outputName": ")" +
                                    Numbered("m", m) + R"("}]})";
        listed.push_back(Write(Numbered("m", m) + "_meta",
                               {qvcontent::MakeAsset("Assets/Meta/" + manifest + ".asset",
                                                     std::vector<uint8_t>(setting.begin(), setting.end()))}));
      }
      const std::vector<uint8_t> built = qvcontent::BuildManifestBundle(manifest, listed);
      Save(manifest, built);
      qv::GameRes::CreateAsync(manifest, [&](std::shared_ptr<qv::CrossAssetBundleGroup> g) {
        ++opened;
        groups.push_back(std::move(g));
      });
    }
    while (opened < manifests) engine_->Step();
    for (const auto& group : groups) {
      const std::shared_ptr<qv::AssetBundleGroupRequest> all = group->LoadAllBundlesAsync();
      while (!all->isDone) engine_->Step();
      ok_ = ok_ && all->success;
    }
    lastPath_ = Numbered("M", manifests - 1) + "/asset" + std::to_string(kAssetsPerBundle - 1) + ".txt";
  }
  ~OpenedManifests() {
    engine_.reset();
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  bool ok() const { return ok_; }
  const std::string& lastPath() const { return lastPath_; }

 private:
  engine::AssetBundleManifest::Bundle Write(const std::string& name, std::vector<engine::BundleAssetSource> assets) {
    const engine::Hash128 hash = qvcontent::ContentHash(assets);
    Save(name, qvcontent::BuildBundle(name, std::move(assets)));
    return {name, hash, {}};
  }
  void Save(const std::string& name, const std::vector<uint8_t>& bytes) {
    std::ofstream(root_ / "streaming" / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }

  fs::path root_;
  std::unique_ptr<engine::Engine> engine_;
  std::string lastPath_;
  bool ok_ = true;
};

const engine::AssetType& Text() { return engine::AssetType::Of<engine::TextAsset>(); }

void LoadFound(benchmark::State& state, bool withSettings) {
  OpenedManifests manifests(static_cast<int>(state.range(0)), withSettings);
  const std::string path = manifests.lastPath();
  if (!manifests.ok() || qv::GameRes::Load(path, Text()) == nullptr) state.SkipWithError("the asset was not found");
  for (auto _ : state) benchmark::DoNotOptimize(qv::GameRes::Load(path, Text()));
}

void LoadMissing(benchmark::State& state, bool withSettings) {
  OpenedManifests manifests(static_cast<int>(state.range(0)), withSettings);
  if (!manifests.ok()) state.SkipWithError("the bundles did not load");
  for (auto _ : state) benchmark::DoNotOptimize(qv::GameRes::Load("nobody/holds/this.txt", Text()));
}

// The machine is shared: the fastest of several runs is the figure to compare.
double Fastest(const std::vector<double>& runs) { return *std::min_element(runs.begin(), runs.end()); }

void Configure(benchmark::internal::Benchmark* b) {
  b->Arg(2)->Arg(200)->Repetitions(5)->ComputeStatistics("min", Fastest)->ReportAggregatesOnly(true)->Unit(
      benchmark::kNanosecond);
}

BENCHMARK_CAPTURE(LoadFound, settings, true)->Apply(Configure);
BENCHMARK_CAPTURE(LoadMissing, settings, true)->Apply(Configure);
BENCHMARK_CAPTURE(LoadFound, plain, false)->Apply(Configure);
BENCHMARK_CAPTURE(LoadMissing, plain, false)->Apply(Configure);

}  // namespace

BENCHMARK_MAIN();
