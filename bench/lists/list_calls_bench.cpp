// The loop list's script calls that rebuild what is shown: MoveToItemIndex to random indices of
// a list of 1,000,000 items (scroll bar on and off), and RefreshAllItems with 20 items shown.
// One unit is one call; µs per call are reported.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <random>
#include <string>

#include "engine/assets/asset_store.h"
#include "engine/core/engine.h"
#include "engine/core/template.h"
#include "engine/ui/canvas/canvas.h"
#include "engine/ui/controls/scroll_rect.h"
#include "engine/ui/setup/engine_ui.h"
#include "support/ui_rects.h"
#include "ui/lists/ui_loop_list_view.h"

namespace {

using qvbench::MakeRect;

constexpr float kViewport = 590;
constexpr float kRow = 30;

// A vertical list in a viewport of 590 with rows of 30, fetching nothing beyond the viewport's
// edges and recycling what lies more than 1 beyond them, so that 20 rows (the last one cut by
// the edge) are shown once it has settled.
struct BenchList {
  BenchList(int count, bool scrollBar) {
    engine::SetUpEngineUI();
    player.mutable_app().screenWidth = 1280;
    player.mutable_app().screenHeight = 720;
    auto* canvas = engine::GameObject::Create("Canvas")->AddComponent<engine::Canvas>();
    engine::RectTransform* view = MakeRect("List", canvas->transform(), {300, kViewport});
    view->set_pivot({0.5f, 1});
    auto* scroll = view->gameObject()->AddComponent<engine::ScrollRect>();
    engine::RectTransform* content = MakeRect("Content", view, {300, 0});
    content->set_pivot({0.5f, 1});
    content->set_anchorMin({0.5f, 1});
    content->set_anchorMax({0.5f, 1});
    scroll->set_content(content);
    list = view->gameObject()->AddComponent<qv::UILoopListView>();
    list->mSupportScrollBar = scrollBar;
    nlohmann::json rect = {{"type", "RectTransform"}, {"fields", {{"sizeDelta", {300, kRow}}}}};
    list->mItemPrefabConfigList.push_back(
        {engine::NewAsset<engine::Template>("Row", nlohmann::json{{"name", "Row"}, {"components", {rect}}}), 0, 0, 0});
    qv::LoopListViewInitParam param;
    param.mDistanceForNew0 = param.mDistanceForNew1 = 0;
    param.mDistanceForRecycle0 = param.mDistanceForRecycle1 = 1;
    param.mItemDefaultWithPaddingSize = kRow;
    list->InitListView(
        count, nullptr, [](qv::UILoopListViewItem*, const std::string&, int, bool) {},
        [this](qv::UILoopListViewItem*, int, bool) { ++refreshes; }, nullptr, nullptr, &param);
    player.StepFrames(2);
  }
  engine::Engine player;
  qv::UILoopListView* list = nullptr;
  int64_t refreshes = 0;
};

void BM_MoveToItemIndex(benchmark::State& state) {
  constexpr int kCount = 1'000'000;
  BenchList bench(kCount, state.range(0) != 0);
  std::mt19937 random(7);
  std::uniform_int_distribution<int> index(0, kCount - 1);
  for (auto _ : state) bench.list->MoveToItemIndex(index(random), 0);
  state.counters["shown"] = bench.list->ShownItemCount();
}
BENCHMARK(BM_MoveToItemIndex)->ArgNames({"scrollbar"})->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

void BM_RefreshAllItems(benchmark::State& state) {
  BenchList bench(10'000, true);
  if (bench.list->ShownItemCount() != 20) {
    state.SkipWithError(("the list shows " + std::to_string(bench.list->ShownItemCount()) + " items, not 20").c_str());
    return;
  }
  const int64_t before = bench.refreshes;
  for (auto _ : state) bench.list->RefreshAllItems();
  state.counters["shown"] = bench.list->ShownItemCount();
  state.counters["refreshes_per_call"] =
      static_cast<double>(bench.refreshes - before) /
      static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
}
BENCHMARK(BM_RefreshAllItems)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
