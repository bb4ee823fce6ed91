// Scrolling dynamic lists of 10,000 and 100,000 script tables (keys and sizes of 20 to 60 known
// from the tables, spacing 4), the two in turns in one engine: one unit is one engine frame in
// which the list's scroll view moved 25 units on, sweeping from end to end and back. Items come
// from a small pool. Reported: ns per frame of each list, and the ratio of the larger list's
// frame to the smaller's (the target: within 1.5), and the items requested per frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/gameobject.h"
#include "engine/luart/lua_environment.h"
#include "engine/luart/lua_ref.h"
#include "engine/ui/canvas/canvas.h"
#include "engine/ui/controls/scroll_rect.h"
#include "engine/ui/layout/horizontal_or_vertical_layout_group.h"
#include "engine/ui/layout/layout_element.h"
#include "engine/ui/setup/engine_ui.h"
#include "support/alternating.h"
#include "support/ui_rects.h"
#include "ui/lists/ui_dynamic_list_views.h"

namespace {

using engine::Vector2;

using qvbench::MakeRect;

// The data tables {Key = "k<i>", Size = 20 + (i % 5) * 10}, made by a script.
std::vector<engine::LuaRef> MakeData(lua_State* L, int count) {
  const std::string code = "local t = {} for i = 1, " + std::to_string(count) +
                           " do t[i] = {Key = 'k' .. i, Size = 20 + (i % 5) * 10} end return t";
  luaL_loadstring(L, code.c_str());
  lua_call(L, 0, 1);
  std::vector<engine::LuaRef> out;
  out.reserve(static_cast<size_t>(count));
  for (int i = 1; i <= count; ++i) {
    lua_rawgeti(L, -1, i);
    out.push_back(engine::LuaRef::At(L, -1));
    lua_pop(L, 1);
  }
  lua_pop(L, 1);
  return out;
}

// One list on its own 300 x 600 scroll view, its items taken from and given back to a pool.
struct ScrolledList {
  ScrolledList(engine::Transform* canvas, lua_State* L, int count) {
    engine::RectTransform* view = MakeRect("List", canvas, {300, 600});
    scroll = view->gameObject()->AddComponent<engine::ScrollRect>();
    scroll->set_horizontal(false);
    scroll->inertia = false;
    content = MakeRect("Content", view, {300, 0});
    content->set_pivot({0.5f, 1});
    content->set_anchorMin({0, 1});
    content->set_anchorMax({1, 1});
    scroll->set_content(content);
    list = view->gameObject()->AddComponent<qv::UIVerticalDynamicListView>();
    list->itemContainer()->gameObject()->GetComponent<engine::VerticalLayoutGroup>()->set_spacing(4);
    list->set_onRequestItem([this](engine::LuaRef, int index) {
      ++requests;
      engine::RectTransform* item = nullptr;
      if (pool.empty()) {
        item = MakeRect("Row", nullptr, {300, 20});
        item->gameObject()->AddComponent<engine::LayoutElement>();
      } else {
        item = pool.back().get();
        pool.pop_back();
        item->gameObject()->SetActive(true);
      }
      item->gameObject()->GetComponent<engine::LayoutElement>()->set_preferredHeight(
          static_cast<float>(20 + ((index + 1) % 5) * 10));
      return item;
    });
    list->set_onReleaseItem([this](engine::RectTransform* item) { pool.emplace_back(item); });
    list->Setup({}, 10, nullptr);
    list->UpdateDatas(MakeData(L, count), false, "");
  }
  void Frames(engine::Engine& e, int64_t n) {
    for (int64_t i = 0; i < n; ++i) {
      const float scrollable = list->contentSize() - 600;
      position += direction * 25 / scrollable;
      if (position > 1 || position < 0) {
        direction = -direction;
        position = position > 1 ? 1 : 0;
      }
      scroll->set_verticalNormalizedPosition(1 - position);
      e.StepFrames(1);
      ++frames;
    }
  }
  double RequestsPerFrame() const {
    return static_cast<double>(requests) / static_cast<double>(std::max<int64_t>(frames, 1));
  }
  engine::ScrollRect* scroll = nullptr;
  engine::RectTransform* content = nullptr;
  qv::UIVerticalDynamicListView* list = nullptr;
  std::vector<engine::Ref<engine::RectTransform>> pool;
  float position = 0;
  float direction = 1;
  int64_t requests = 0;
  int64_t frames = 0;
};

void BM_DynamicListScroll(benchmark::State& state) {
  engine::Engine e;
  engine::SetUpEngineUI();
  e.mutable_app().screenWidth = 1280;
  e.mutable_app().screenHeight = 720;
  auto env = std::make_unique<engine::LuaEnvironment>();
  env->Init(nullptr, nullptr, {});
  while (!env->inited()) e.Step();
  auto* canvas = engine::GameObject::Create("Canvas")->AddComponent<engine::Canvas>();
  ScrolledList small(canvas->transform(), env->L(), 10'000);
  ScrolledList large(canvas->transform(), env->L(), 100'000);
  e.StepFrames(3);
  qvbench::Alternate(
      state, {{"n100000", [&](int64_t n) { large.Frames(e, n); }}, {"n10000", [&](int64_t n) { small.Frames(e, n); }}},
      50);
  state.counters["requests_10000"] = small.RequestsPerFrame();
  state.counters["requests_100000"] = large.RequestsPerFrame();
}
BENCHMARK(BM_DynamicListScroll)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
