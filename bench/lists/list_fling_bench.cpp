// Flinging loop lists of 100, 10,000 and 1,000,000 items (scroll bar on, two templates of
// different sizes; and rows of 3 cells), the lists in turns in one engine: one unit is one frame
// of the list's scroll view and of the list, flung again whenever it comes to rest or reaches an
// end. Reported: µs per frame of each list, fetches per frame, and the ratios of the largest
// list's frame to the smallest's.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/assets/asset_store.h"
#include "engine/core/engine.h"
#include "engine/core/template.h"
#include "engine/ui/canvas/canvas.h"
#include "engine/ui/controls/scroll_rect.h"
#include "engine/ui/setup/engine_ui.h"
#include "support/alternating.h"
#include "support/ui_rects.h"
#include "ui/lists/ui_loop_list_view.h"

namespace {

using engine::Vector2;

using qvbench::MakeRect;

engine::Template* RowTemplate(const std::string& name, float height, int cells) {
  nlohmann::json rect = {{"type", "RectTransform"}, {"fields", {{"sizeDelta", {300, height}}}}};
  nlohmann::json children = nlohmann::json::array();
  for (int i = 0; i < cells; ++i)
    children.push_back(
        {{"name", "cell"}, {"components", {{{"type", "RectTransform"}, {"fields", {{"sizeDelta", {100, height}}}}}}}});
  return engine::NewAsset<engine::Template>(
      name, nlohmann::json{{"name", name}, {"components", {rect}}, {"children", children}});
}

// One list on its own scroll view (a 300 x 600 viewport), its fetch count kept.
struct FlungList {
  FlungList(engine::Transform* canvas, int count, int grid) {
    engine::RectTransform* view = MakeRect("List", canvas, {300, 600});
    view->set_pivot({0.5f, 1});
    scroll = view->gameObject()->AddComponent<engine::ScrollRect>();
    content = MakeRect("Content", view, {300, 0});
    content->set_pivot({0.5f, 1});
    content->set_anchorMin({0.5f, 1});
    content->set_anchorMax({0.5f, 1});
    scroll->set_content(content);
    list = view->gameObject()->AddComponent<qv::UILoopListView>();
    list->mItemGridCount = grid;
    list->mItemPrefabConfigList.push_back({RowTemplate("Short", 40, grid > 1 ? grid : 0), 4, 0, 0});
    list->mItemPrefabConfigList.push_back({RowTemplate("Tall", 90, grid > 1 ? grid : 0), 4, 0, 0});
    qv::LoopListViewInitParam param;
    param.mItemDefaultWithPaddingSize = 44;
    list->InitListView(
        count, [](int index) { return std::string(index % 7 == 3 ? "Tall" : "Short"); }, nullptr,
        [this](qv::UILoopListViewItem*, int, bool) { ++fetches; },
        grid > 1 ? qv::UILoopListView::ItemInitCallback([](qv::UILoopListViewItem*, const std::string&, int, bool) {})
                 : nullptr,
        grid > 1 ? qv::UILoopListView::ItemRefreshCallback([this](qv::UILoopListViewItem*, int, bool) { ++fetches; })
                 : nullptr,
        &param);
  }
  void Frames(int64_t n) {
    for (int64_t i = 0; i < n; ++i) {
      const float y = content->localPosition.y;
      const float end = content->rect().height - 600;
      if (std::abs(scroll->velocity().y) < 50 || y < 0 || y > end) direction = y > end * 0.5f ? -1.f : 1.f;
      if (std::abs(scroll->velocity().y) < 50) scroll->set_velocity({0, 6000 * direction});
      scroll->LateUpdate();
      list->Update();
      ++frames;
    }
  }
  engine::ScrollRect* scroll = nullptr;
  engine::RectTransform* content = nullptr;
  qv::UILoopListView* list = nullptr;
  float direction = 1;
  int64_t fetches = 0;
  int64_t frames = 0;
};

void BM_LoopListFling(benchmark::State& state) {
  const int grid = static_cast<int>(state.range(0));
  engine::Engine e;
  engine::SetUpEngineUI();
  e.mutable_app().screenWidth = 1280;
  e.mutable_app().screenHeight = 720;
  auto* canvas = engine::GameObject::Create("Canvas")->AddComponent<engine::Canvas>();
  std::vector<std::unique_ptr<FlungList>> lists;
  for (int count : {100, 10'000, 1'000'000})
    lists.push_back(std::make_unique<FlungList>(canvas->transform(), count * grid, grid));
  e.StepFrames(2);
  qvbench::Alternate(state,
                     {{"n1000000", [&](int64_t n) { lists[2]->Frames(n); }},
                      {"n100", [&](int64_t n) { lists[0]->Frames(n); }},
                      {"n10000", [&](int64_t n) { lists[1]->Frames(n); }}},
                     20);
  const char* names[] = {"fetches_100", "fetches_10000", "fetches_1000000"};
  for (size_t i = 0; i < lists.size(); ++i)
    state.counters[names[i]] =
        static_cast<double>(lists[i]->fetches) / static_cast<double>(std::max<int64_t>(lists[i]->frames, 1));
}
BENCHMARK(BM_LoopListFling)->ArgNames({"grid"})->Arg(1)->Arg(3)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
