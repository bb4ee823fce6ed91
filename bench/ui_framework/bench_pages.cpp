// Page navigation and warming. A show/back cycle shows a page on one of six levels of a UI
// scene (each level keeps a base page below it) and goes back, which hides and pops it and
// shows the base page again; the cycles walk the levels in turn. Warming (activating every
// inactive object of a unit once so that its components are made, as a scene does at its
// creation) of a unit of 1,000 objects runs against instantiating that unit's template, the
// sides alternating in one benchmark.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/assets/asset_store.h"
#include "engine/assets/resources.h"
#include "engine/core/engine.h"
#include "engine/core/template.h"
#include "resources/refs/asset_guid_cache.h"
#include "services/logging/qv_debug.h"
#include "support/alternating.h"
#include "ui/framework/dynamic_ui_page_collection.h"
#include "ui/framework/ui_assembly_cache.h"
#include "ui/framework/ui_page.h"
#include "ui/framework/ui_scene.h"

namespace {

constexpr int kLevels = 6;

struct PageScene {
  engine::Engine engine;
  qv::UIScene* scene = nullptr;

  PageScene() {
    // The stack lines go to the log on every push and pop; the figure is the framework's own.
    qv::QVDebug::openLog = false;
    nlohmann::json caches = nlohmann::json::array();
    nlohmann::json guids = nlohmann::json::array();
    for (int level = 0; level < kLevels; ++level) {
      for (const char* kind : {"Base", "Top"}) {
        const std::string name = std::string(kind) + std::to_string(level);
        caches.push_back({{"guid", name}, {"path", "ui/" + name + ".prefab"}});
        guids.push_back(name);
      }
    }
    engine::Resources::CreateInstance<qv::AssetGuidCache>()->FromJson({{"_caches", caches}});
    auto* pages = engine::Resources::CreateInstance<qv::DynamicUIPageCollection>();
    pages->FromJson({{"_uiPages", guids}});
    qv::UIAssemblyCache::set_CustomLoader([](const std::string& path) -> qv::UIAssembly* {
      auto* page = engine::Engine::Current().CreateGameObject("instance")->AddComponent<qv::UIPage>();
      page->pageLevel = path[path.find_first_of("0123456789")] - '0';
      return page;
    });
    engine::GameObject* go = engine.CreateGameObject("Bench");
    go->SetActive(false);
    scene = go->AddComponent<qv::UIScene>();
    scene->_dynamicLoadPages = {pages};
    scene->defaultUIPage = "Base0";
    go->SetActive(true);
    engine.Step();
    for (int level = 1; level < kLevels; ++level) scene->ShowPage("Base" + std::to_string(level));
  }
  ~PageScene() { qv::QVDebug::openLog = true; }
};

void BM_PageShowBackCycle(benchmark::State& state) {
  PageScene s;
  std::vector<std::string> tops;
  for (int level = 0; level < kLevels; ++level) tops.push_back("Top" + std::to_string(level));
  int level = 0;
  for (auto _ : state) {
    for (int i = 0; i < 10000; ++i) {
      s.scene->ShowPage(tops[static_cast<size_t>(level)]);
      benchmark::DoNotOptimize(s.scene->BackPage(level));
      level = level + 1 == kLevels ? 0 : level + 1;
    }
  }
  // Cycles per second: a cycle takes 1e6 / items_per_second microseconds.
  state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_PageShowBackCycle)->Unit(benchmark::kMillisecond);

// 10 inactive groups of 99 objects under one root: 1,000 objects.
nlohmann::json UnitDocument() {
  nlohmann::json groups = nlohmann::json::array();
  for (int g = 0; g < 10; ++g) {
    nlohmann::json children = nlohmann::json::array();
    for (int c = 0; c < 98; ++c) children.push_back({{"name", "Item" + std::to_string(c)}});
    groups.push_back({{"name", "Group" + std::to_string(g)}, {"active", false}, {"children", children}});
  }
  return {{"name", "Unit"}, {"children", groups}};
}

void BM_WarmAgainstInstantiate(benchmark::State& state) {
  engine::Engine engine;
  engine::Template* templ = engine::NewAsset<engine::Template>("unit", UnitDocument());
  engine::GameObject* unit = engine.Instantiate(*templ);
  std::vector<engine::GameObject*> made;
  qvbench::Alternate(state,
                     {{"warm",
                       [&](int64_t n) {
                         for (int64_t i = 0; i < n; ++i) qv::Warm(unit);
                       }},
                      {"instantiate",
                       [&](int64_t n) {
                         for (int64_t i = 0; i < n; ++i) made.push_back(engine.Instantiate(*templ));
                       },
                       [&] {
                         for (engine::GameObject* go : made) engine.DestroyImmediate(go);
                         made.clear();
                         engine.Step();
                       }}},
                     20);
}
BENCHMARK(BM_WarmAgainstInstantiate)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return qvbench::RunWithSummary(argc, argv, [](qvbench::RatioReporter& reporter) {
    reporter.Summarise("BM_WarmAgainstInstantiate", "warming a unit of 1,000 objects costs %.3fx instantiating it");
  });
}
