// Frame cost of live tweens: 10,000 looping tweens with one action (a move), and with three
// actions (move, scale, rotate) and five events, each against a bare loop that does the same
// lerps on the same transforms (the floor: what the arithmetic and the writes cost without a
// tween engine). The sides alternate in one benchmark. Then the whole life of a tween: make,
// Go, complete on its first frame, destroy at the end of it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "anim/ease_func.h"
#include "anim/tween.h"
#include "anim/tween_ext.h"
#include "engine/core/engine.h"
#include "support/alternating.h"

namespace {

using engine::Vector3;
using qv::UAnimation::EaseFunc;
using qv::UAnimation::Tween;
using qv::UAnimation::TweenExt;
using qv::UAnimation::TweenMode;

constexpr int kTweens = 10000;
constexpr int kFramesPerBatch = 20;
constexpr float kFrame = 1.0f / 60.0f;

struct Scene {
  engine::Engine engine;
  std::vector<engine::Transform*> transforms;
  // The floor's own clocks and end points, one per object.
  std::vector<float> clocks;
  std::vector<Vector3> from, to;

  explicit Scene(bool threeActions) {
    for (int i = 0; i < kTweens; ++i) {
      engine::GameObject* go = engine::GameObject::Create("Tweened");
      transforms.push_back(go->transform());
      const float f = static_cast<float>(i);
      from.push_back({f, 0, 0});
      to.push_back({f, 100, 0});
      clocks.push_back(0);
      Tween& tween = Tween::Make(go)->Duration(1.5f).Mode(TweenMode::Loop).Ease(EaseFunc::GetFunction("EaseOutQuad"));
      TweenExt::MoveTo(tween, from.back(), to.back());
      if (threeActions) {
        TweenExt::ScaleTo(tween, Vector3{1, 1, 1}, Vector3{2, 2, 2});
        TweenExt::RotateTo(tween, Vector3{0, 0, 0}, Vector3{0, 0, 90});
        for (int e = 1; e <= 5; ++e) tween.AddEvent(0.25f * static_cast<float>(e), [] {});
      }
      tween.Go();
    }
    engine.StepFrames(2, kFrame);
  }

  // The same mapping, ease and lerps, written by hand.
  void Floor(bool threeActions) {
    for (size_t i = 0; i < transforms.size(); ++i) {
      const float clock = clocks[i] += kFrame;
      const float n = clock / 1.5f;
      const float e = EaseFunc::EaseOutQuad(std::clamp(n - std::floor(n), 0.0f, 1.0f));
      engine::Transform& t = *transforms[i];
      t.localPosition = Vector3::Lerp(from[i], to[i], e);
      if (threeActions) {
        t.localScale = Vector3::Lerp({1, 1, 1}, {2, 2, 2}, e);
        t.set_localEulerAngles(Vector3::Lerp({0, 0, 0}, {0, 0, 90}, e));
      }
    }
  }
};

void LiveTweens(benchmark::State& state, bool threeActions) {
  Scene scene(threeActions);
  // One unit is one tween for one frame.
  qvbench::Alternate(state,
                     {{"tween",
                       [&](int64_t n) {
                         for (int64_t f = 0; f < n / kTweens; ++f) scene.engine.Step(kFrame);
                       }},
                      {"floor",
                       [&](int64_t n) {
                         for (int64_t f = 0; f < n / kTweens; ++f) scene.Floor(threeActions);
                         benchmark::ClobberMemory();
                       }}},
                     static_cast<int64_t>(kTweens) * kFramesPerBatch);
}

void BM_LiveTweensOneAction(benchmark::State& state) { LiveTweens(state, false); }
void BM_LiveTweensThreeActionsFiveEvents(benchmark::State& state) { LiveTweens(state, true); }

// Make -> Go -> complete -> destroy: tweens of duration 0 end on their first frame and are gone
// at its end. A batch makes 1,000 tweens on objects made beforehand and runs one frame.
void BM_MakeGoCompleteDestroy(benchmark::State& state) {
  constexpr int kBatch = 1000;
  engine::Engine e;
  std::vector<engine::GameObject*> objects;
  for (int i = 0; i < kBatch; ++i) objects.push_back(engine::GameObject::Create("Target"));
  int completed = 0;
  e.Step(kFrame);
  for (auto _ : state) {
    for (engine::GameObject* go : objects) {
      Tween& tween = Tween::Make(go)->Duration(0);
      TweenExt::MoveTo(tween, Vector3{1, 2, 3});
      tween.Go([&completed] { ++completed; });
    }
    e.Step(kFrame);  // their first frame: complete, destroyed at its end
  }
  if (completed != static_cast<int>(state.iterations()) * kBatch) state.SkipWithError("tweens did not complete");
  state.SetItemsProcessed(state.iterations() * kBatch);
}

}  // namespace

BENCHMARK(BM_LiveTweensOneAction)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LiveTweensThreeActionsFiveEvents)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MakeGoCompleteDestroy)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  return qvbench::RunWithSummary(argc, argv, [](qvbench::RatioReporter& reporter) {
    reporter.Summarise("BM_LiveTweensOneAction", "one action: a live tween costs %.2fx the bare lerp loop");
    reporter.Summarise("BM_LiveTweensThreeActionsFiveEvents",
                       "three actions and five events: a live tween costs %.2fx the bare lerps");
  });
}
