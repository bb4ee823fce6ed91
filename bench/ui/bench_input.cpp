// The pointer and the scroll view: raycast and dispatch of one pointer move over a canvas of
// many elements (frames that move the pointer with the canvas's raycaster on, next to the same
// frames with it off, in turns: their difference is what finding the element under the pointer
// and telling it costs), and a frame of a scroll view flinging a long content.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "engine/core/engine.h"
#include "engine/ui/controls/scroll_rect.h"
#include "engine/ui/eventsystem/event_system.h"
#include "engine/ui/eventsystem/event_trigger.h"
#include "engine/ui/eventsystem/graphic_raycaster.h"
#include "engine/ui/eventsystem/standalone_input_module.h"
#include "engine/ui/images/image.h"
#include "engine/ui/input/input.h"
#include "engine/ui/masks/rect_mask_2d.h"
#include "engine/ui/setup/engine_ui.h"
#include "support/alternating.h"

namespace {

engine::RectTransform* MakeRect(engine::Transform* parent, engine::Vector2 size, engine::Vector2 at) {
  engine::GameObject* go = engine::GameObject::Create("Element", parent);
  auto* rt = go->AddComponent<engine::RectTransform>();
  rt->set_sizeDelta(size);
  rt->set_anchoredPosition(at);
  return rt;
}

engine::Canvas* MakeScreen() {
  engine::Engine::Current().mutable_app().screenWidth = 1280;
  engine::Engine::Current().mutable_app().screenHeight = 720;
  engine::GameObject* system = engine::GameObject::Create("EventSystem");
  system->AddComponent<engine::EventSystem>();
  system->AddComponent<engine::StandaloneInputModule>();
  engine::GameObject* go = engine::GameObject::Create("Canvas");
  go->AddComponent<engine::GraphicRaycaster>();
  return go->AddComponent<engine::Canvas>();
}

// n images in a grid over the screen, each with an event trigger that hears enters and exits;
// the pointer moves from one element to the next, so every move raycasts every element and
// sends an exit and an enter.
void BM_PointerMoveOverCanvas(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  engine::Engine e;
  engine::SetUpEngineUI();
  engine::Canvas* canvas = MakeScreen();
  const int columns = n >= 10000 ? 100 : 10;
  const float w = 1280.f / static_cast<float>(columns), h = 720.f / static_cast<float>((n + columns - 1) / columns);
  int64_t entered = 0;
  for (int i = 0; i < n; ++i) {
    const float x = -640 + w * (static_cast<float>(i % columns) + 0.5f),
                y = -360 + h * (static_cast<float>(i / columns) + 0.5f);
    engine::RectTransform* rt = MakeRect(canvas->transform(), {w, h}, {x, y});
    rt->gameObject()->AddComponent<engine::Image>();
    auto* trigger = rt->gameObject()->AddComponent<engine::EventTrigger>();
    trigger->AddEntry(engine::EventTriggerType::PointerEnter).callback.AddListener([&entered](engine::BaseEventData*) {
      ++entered;
    });
    trigger->AddEntry(engine::EventTriggerType::PointerExit).callback.AddListener([](engine::BaseEventData*) {});
  }
  auto* raycaster = canvas->gameObject()->GetComponent<engine::GraphicRaycaster>();
  engine::Input& input = engine::Input::instance();
  input.PointerMove({w * 0.5f, h * 0.5f});
  e.StepFrames(2);
  int step = 0;
  auto moves = [&](bool raycast) {
    return [&, raycast](int64_t count) {
      raycaster->set_enabled(raycast);
      for (int64_t k = 0; k < count; ++k) {
        step = (step + 1) % columns;
        input.PointerMove({w * (static_cast<float>(step) + 0.5f), h * 0.5f});
        e.Step();
      }
    };
  };
  qvbench::Alternate(state, {{"frame_with_raycaster", moves(true)}, {"frame_without", moves(false)}}, 20);
  state.counters["move_us"] = (state.counters["frame_with_raycaster_ns"] - state.counters["frame_without_ns"]) / 1000.0;
  state.counters["enters"] = static_cast<double>(entered);
}
BENCHMARK(BM_PointerMoveOverCanvas)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(30);

// A vertical scroll view whose content holds n children, flung again whenever it comes to rest:
// the frame's cost, ns per frame - the scroll view's motion alone, and with a rectangle mask on
// the view (as list views have) that clips and culls the children it moves.
void BM_ScrollViewFling(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  engine::Engine e;
  engine::SetUpEngineUI();
  engine::Canvas* canvas = MakeScreen();
  engine::RectTransform* view = MakeRect(canvas->transform(), {400, 600}, {0, 0});
  auto* scroll = view->gameObject()->AddComponent<engine::ScrollRect>();
  view->gameObject()->AddComponent<engine::Image>();
  if (state.range(1) != 0) view->gameObject()->AddComponent<engine::RectMask2D>();
  engine::RectTransform* content = MakeRect(view, {0, 40.f * static_cast<float>(n)}, {0, 0});
  content->set_anchorMin({0, 1});
  content->set_anchorMax({1, 1});
  content->set_pivot({0.5f, 1});
  content->set_anchoredPosition({0, 0});
  for (int i = 0; i < n; ++i) {
    engine::RectTransform* child = MakeRect(content, {380, 36}, {0, -20 - 40.f * static_cast<float>(i)});
    child->set_anchorMin({0.5f, 1});
    child->set_anchorMax({0.5f, 1});
    child->gameObject()->AddComponent<engine::Image>();
  }
  scroll->set_content(content);
  scroll->set_horizontal(false);
  e.StepFrames(2);
  float direction = 1;
  double moved = 0;
  for (auto _ : state) {
    const float before = content->anchoredPosition().y;
    if (scroll->velocity().y == 0) {
      direction = content->anchoredPosition().y > 20.f * static_cast<float>(n) ? -1.f : 1.f;
      scroll->set_velocity({0, 3000 * direction});
    }
    e.Step();
    moved += std::abs(content->anchoredPosition().y - before);
  }
  state.counters["px_per_frame"] = moved / static_cast<double>(state.iterations());
  state.counters["ns_per_frame"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ScrollViewFling)
    ->ArgNames({"children", "mask"})
    ->Args({1000, 0})
    ->Args({1000, 1})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
