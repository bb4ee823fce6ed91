// 100 countdown texts on a canvas, ticking every frame for a minute of game time: the cost per
// countdown per frame (the frame's whole cost, canvas rebuild included, spread over the
// countdowns) and how many text meshes are rebuilt per second of game time. A countdown sets its
// text only when what it shows changes, so each rebuilds once a second, not once a frame.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/engine.h"
#include "engine/core/gameobject.h"
#include "engine/ui/canvas/canvas.h"
#include "engine/ui/graphics/base_mesh_effect.h"
#include "engine/ui/rect/rect_transform.h"
#include "engine/ui/setup/engine_ui.h"
#include "engine/ui/text/component/text.h"
#include "ui/widgets/ui_time_counter.h"

namespace {

int meshRebuilds = 0;

// Counts the rebuilds of the text mesh it sits beside.
class RebuildCounter : public engine::BaseMeshEffect {
 public:
  void ModifyMesh(engine::VertexHelper& /*vertices*/) override { ++meshRebuilds; }
};

void BM_CountdownsTicking(benchmark::State& state) {
  constexpr int kCountdowns = 100;
  constexpr int kFramesPerSecond = 60;
  engine::Engine engine;
  engine::SetUpEngineUI();
  engine::GameObject* canvas = engine::GameObject::Create("Canvas");
  canvas->AddComponent<engine::Canvas>();
  for (int i = 0; i < kCountdowns; ++i) {
    engine::GameObject* go = engine::GameObject::Create("Countdown" + std::to_string(i), canvas->transform());
    go->AddComponent<engine::RectTransform>()->set_sizeDelta({120, 24});
    go->AddComponent<engine::Text>();
    go->AddComponent<RebuildCounter>();
    go->SetActive(false);
    auto* counter = go->AddComponent<qv::QuorvanUI::UITimeCounter>();
    counter->set_scalable(true);
    counter->set_totalTime(24 * 3600.0f);
    go->SetActive(true);
  }
  engine.StepFrames(2);
  meshRebuilds = 0;
  long frames = 0;
  for (auto _ : state) {
    engine.Step(1.0 / kFramesPerSecond);
    ++frames;
  }
  state.counters["per_countdown_frame"] = benchmark::Counter(static_cast<double>(frames) * kCountdowns,
                                                             benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["rebuilds_per_game_second"] =
      static_cast<double>(meshRebuilds) / (static_cast<double>(frames) / kFramesPerSecond);
}
BENCHMARK(BM_CountdownsTicking)->Iterations(3600)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
