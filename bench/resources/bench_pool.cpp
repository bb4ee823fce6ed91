// Pooling against instantiating: one use of a 20-object template is either a pool Request and
// Release, or an Instantiate and a DestroyImmediate of the same template, the two in turns.
// Pooling should be at least ten times cheaper per use ("ratio": instantiating over pooling).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/template.h"
#include "resources/game_res_loader.h"
#include "resources/pools/game_object_pool.h"
#include "services/game_state/game_state.h"
#include "support/alternating.h"
#include "tools/content/asset_sources.h"
#include "tools/content/content_builder.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kTemplatePath = "ui/other/prefabs/cell20.prefab";

// A list cell: a root with 19 descendants, a few levels deep, as UI templates are.
std::string CellTemplate() {
  nlohmann::json root = {{"name", "Cell"}, {"children", nlohmann::json::array()}};
  for (int row = 0; row < 4; ++row) {
    nlohmann::json group = {
        {"name", "row" + std::to_string(row)}, {"position", {0, row * 40, 0}}, {"children", nlohmann::json::array()}};
    for (int item = 0; item < 4; ++item)
      group["children"].push_back({{"name", "item" + std::to_string(item)}, {"scale", {1, 1, 1}}});
    root["children"].push_back(std::move(group));
  }
  for (int extra = 0; extra < 3; ++extra) root["children"].push_back({{"name", "extra" + std::to_string(extra)}});
  return root.dump();
}

// An engine whose packaged bundle holds the cell template, loaded, with the Lua game running.
class PooledCells {
 public:
  PooledCells() : root_(fs::temp_directory_path() / ("qvbench-pool-" + std::to_string(::getpid()))) {
    engine::EngineOptions options;
    options.app.streamingAssetsPath = (root_ / "streaming").string();
    options.app.persistentDataPath = (root_ / "persistent").string();
    fs::create_directories(options.app.streamingAssetsPath);
    engine_ = std::make_unique<engine::Engine>(std::move(options));
    const std::string cell = CellTemplate();
    std::vector<engine::BundleAssetSource> assets{
        qvcontent::MakeAsset(std::string("Assets/Game/") + kTemplatePath, {cell.begin(), cell.end()})};
    const std::string hash = qvcontent::ContentHash(assets).ToString();
    const std::vector<uint8_t> bytes = qvcontent::BuildBundle("ui", std::move(assets));
    std::ofstream(root_ / "streaming" / "ui", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    bool loaded = false;
    qv::GameResLoader::INSTANCE()->LoadAssetBundle("ui", "Main", hash, {}, true, [&loaded](bool) { loaded = true; });
    while (!loaded) engine_->Step();
    qv::GameState::Current().GameRunning = true;
  }
  ~PooledCells() {
    engine_.reset();
    std::error_code ec;
    fs::remove_all(root_, ec);
  }

 private:
  fs::path root_;
  std::unique_ptr<engine::Engine> engine_;
};

// One use of the template each way, the two in turns.
void BM_PoolAgainstInstantiate(benchmark::State& state) {
  PooledCells cells;
  qv::GameObjectPool* pool = qv::GameObjectPool::INSTANCE();
  const std::string name = "cell20";
  qv::PoolGameObject* first = pool->Request(name, true);
  const auto* templ = qv::GameResLoader::INSTANCE()->LoadRes<engine::Template>(kTemplatePath);
  if (first == nullptr || templ == nullptr) return state.SkipWithError("the template did not load");
  pool->Release(first->gameObject());
  engine::Engine& engine = engine::Engine::Current();
  qvbench::Alternate(state,
                     {{"instantiate",
                       [&](int64_t n) {
                         for (int64_t i = 0; i < n; ++i) engine.DestroyImmediate(engine.Instantiate(*templ));
                       },
                       // Destroyed objects are freed at the end of a frame.
                       [&] { engine.Step(); }},
                      {"pool",
                       [&](int64_t n) {
                         for (int64_t i = 0; i < n; ++i) pool->Release(pool->Request(name)->gameObject());
                       }}},
                     256);
}
BENCHMARK(BM_PoolAgainstInstantiate)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
