// The resource facade's look-up by full path, GameRes.Load, with 2 and with 200 registered
// manifests: first look-ups of distinct paths (cold, what a screen that opens meets), the same
// path again and again (repeat), and distinct paths that no group holds (missing). A real index
// from full path to bundle makes the cold cost flat from 2 to 200 manifests (within 1.3x); a
// path asked again is answered from the recent answers (a hash and a comparison) while no
// loader changed its bundle and no asset was destroyed. "LookupCold" times the registry's
// look-up alone, without the asset's first decode.
//
// "settings": every manifest carries its "_meta" setting, so each bundle answers only for its
// own source folder. "plain": manifests without settings, whose bundles every full-path search
// has to ask.
//
// Both manifest counts hold the same number of distinct paths (kPathsInAll), so that every
// repetition of a cold run meets paths it has never looked up. Figures are medians of the
// repetitions.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/assets/bundle_manifest.h"
#include "engine/assets/text_asset.h"
#include "engine/core/engine.h"
#include "resources/game_res/game_res.h"
#include "resources/game_res/res_group_registry.h"
#include "support/temp_engine.h"
#include "tools/content/asset_sources.h"
#include "tools/content/content_builder.h"

namespace {

constexpr int kPathsInAll = 20000;
constexpr size_t kColdPerRun = 2000;
constexpr int kRepetitions = 5;

std::string Numbered(const char* prefix, int i) {
  char text[32];
  std::snprintf(text, sizeof text, "%s%03d", prefix, i);
  return text;
}

// An engine whose streaming-assets folder holds `manifests` manifests of one bundle each, all
// opened through the facade and loaded; kPathsInAll assets in all.
class OpenedManifests {
 public:
  OpenedManifests(int manifests, bool withSettings)
      : temp_("gameres-" + std::to_string(manifests) + (withSettings ? "s" : "p")) {
    const int assetsPerBundle = kPathsInAll / manifests;
    int opened = 0;
    std::vector<std::shared_ptr<qv::CrossAssetBundleGroup>> groups;
    for (int m = 0; m < manifests; ++m) {
      const std::string manifest = Numbered("M", m);
      const std::string folder = "Assets/Game/" + manifest;
      std::vector<engine::AssetBundleManifest::Bundle> listed;
      std::vector<engine::BundleAssetSource> assets;
      for (int a = 0; a < assetsPerBundle; ++a) {
        const std::string relative = manifest + "/asset" + std::to_string(a) + ".txt";
        assets.push_back(qvcontent::MakeAsset("Assets/Game/" + relative, {'x'}));
        paths_.push_back(relative);
      }
      listed.push_back(Write(Numbered("m", m), std::move(assets)));
      if (withSettings) {
        const std::string setting =
            R"({"assetBundlePaths": [{"srcPath": ")" + folder + R"(", "outputName": ")" + Numbered("m", m) + R"("}]})";
        listed.push_back(Write(Numbered("m", m) + "_meta",
                               {qvcontent::MakeAsset("Assets/Meta/" + manifest + ".asset",
                                                     std::vector<uint8_t>(setting.begin(), setting.end()))}));
      }
      temp_.SaveStreaming(manifest, qvcontent::BuildManifestBundle(manifest, listed));
      qv::GameRes::CreateAsync(manifest, [&](std::shared_ptr<qv::CrossAssetBundleGroup> g) {
        ++opened;
        groups.push_back(std::move(g));
      });
    }
    while (opened < manifests) temp_.engine().Step();
    for (const auto& group : groups) {
      const std::shared_ptr<qv::AssetBundleGroupRequest> all = group->LoadAllBundlesAsync();
      while (!all->isDone) temp_.engine().Step();
      ok_ = ok_ && all->success;
    }
    lastPath_ = paths_.back();
    std::shuffle(paths_.begin(), paths_.end(), std::mt19937(5));
  }
  bool ok() const { return ok_; }
  // An asset of the manifest registered last, which a walk over the groups would reach last.
  const std::string& lastPath() const { return lastPath_; }
  // The next `count` paths never asked for (in an order mixing all manifests), with `prefix`.
  std::vector<std::string> TakeUnseen(size_t count, const std::string& prefix = "") {
    std::vector<std::string> taken;
    for (; taken.size() < count && next_ < paths_.size(); ++next_) taken.push_back(prefix + paths_[next_]);
    return taken;
  }
  std::vector<std::string> TakeMissing(size_t count) {
    std::vector<std::string> taken;
    while (taken.size() < count) taken.push_back("nobody/holds/this" + std::to_string(missing_++) + ".txt");
    return taken;
  }

 private:
  engine::AssetBundleManifest::Bundle Write(const std::string& name, std::vector<engine::BundleAssetSource> assets) {
    const engine::Hash128 hash = qvcontent::ContentHash(assets);
    temp_.SaveStreaming(name, qvcontent::BuildBundle(name, std::move(assets)));
    return {name, hash, {}};
  }
  qvbench::TempEngine temp_;
  std::vector<std::string> paths_;
  size_t next_ = 0;
  int missing_ = 0;
  std::string lastPath_;
  bool ok_ = true;
};

// One set of opened manifests per configuration, kept for the whole run: its engine stays the
// current one while the benchmarks of that configuration run (they run one after another).
OpenedManifests& Opened(int manifests, bool withSettings) {
  static std::pair<int, bool> key;
  static std::unique_ptr<OpenedManifests> opened;
  if (!opened || key != std::pair(manifests, withSettings)) {
    opened.reset();  // one engine at a time
    key = {manifests, withSettings};
    opened = std::make_unique<OpenedManifests>(manifests, withSettings);
  }
  return *opened;
}

const engine::AssetType& Text() { return engine::AssetType::Of<engine::TextAsset>(); }

void Cold(benchmark::State& state, bool withSettings) {
  OpenedManifests& m = Opened(static_cast<int>(state.range(0)), withSettings);
  const std::vector<std::string> paths = m.TakeUnseen(kColdPerRun);
  if (!m.ok() || paths.size() < kColdPerRun) return state.SkipWithError("the bundles did not load");
  size_t i = 0;
  for (auto _ : state)
    if (qv::GameRes::Load(paths[i++], Text()) == nullptr) state.SkipWithError("an asset was not found");
}

void LookupCold(benchmark::State& state, bool withSettings) {
  OpenedManifests& m = Opened(static_cast<int>(state.range(0)), withSettings);
  const std::vector<std::string> paths = m.TakeUnseen(kColdPerRun, "Assets/Game/");
  if (!m.ok() || paths.size() < kColdPerRun) return state.SkipWithError("the bundles did not load");
  qv::ResGroupRegistry& registry = qv::ResGroupRegistry::Current();
  size_t i = 0;
  for (auto _ : state)
    if (registry.FindBundleOf(paths[i++]) == nullptr) state.SkipWithError("an asset was not found");
}

void Repeat(benchmark::State& state, bool withSettings) {
  OpenedManifests& m = Opened(static_cast<int>(state.range(0)), withSettings);
  const std::string path = m.lastPath();
  if (!m.ok() || qv::GameRes::Load(path, Text()) == nullptr) return state.SkipWithError("the asset was not found");
  for (auto _ : state) benchmark::DoNotOptimize(qv::GameRes::Load(path, Text()));
}

void Missing(benchmark::State& state, bool withSettings) {
  OpenedManifests& m = Opened(static_cast<int>(state.range(0)), withSettings);
  const std::vector<std::string> paths = m.TakeMissing(kColdPerRun);
  if (!m.ok()) return state.SkipWithError("the bundles did not load");
  size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(qv::GameRes::Load(paths[i++], Text()));
}

// Each configuration's runs one after another (the fixture is made once per configuration).
void Register(const char* label, bool withSettings) {
  for (int manifests : {2, 200}) {
    const std::string suffix = std::string("/") + label;
    auto add = [&](const char* what, void (*f)(benchmark::State&, bool), bool cold) {
      auto* b = benchmark::RegisterBenchmark((std::string(what) + suffix).c_str(),
                                             [f, withSettings](benchmark::State& s) { f(s, withSettings); });
      b->Arg(manifests)->Repetitions(kRepetitions)->ReportAggregatesOnly(true)->Unit(benchmark::kNanosecond);
      if (cold) b->Iterations(kColdPerRun);
    };
    add("Cold", &Cold, true);
    add("LookupCold", &LookupCold, true);
    add("Repeat", &Repeat, false);
    add("Missing", &Missing, true);
  }
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  Register("settings", true);
  Register("plain", false);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
