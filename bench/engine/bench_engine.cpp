// Frame cost of the engine: per-component Update dispatch and per-routine resumption.
#include <benchmark/benchmark.h>

#include "engine/core/engine.h"

namespace {

class Counter : public engine::Behaviour {
 public:
  void Update() override { ++ticks; }
  int ticks = 0;
};

// Adds no Update of its own, so the routine benchmark does not also pay for an override like
// Counter's.
class Host : public engine::Behaviour {};

// Never finishes: each resumption adds one and suspends until the next frame. The int is held by
// reference, so it has to stay alive while the engine is stepped.
engine::Routine EveryFrame(int& resumes) {
  for (;;) {
    ++resumes;
    co_await engine::NextFrame{};
  }
}

void BM_ComponentUpdate(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  engine::Engine e;
  for (int i = 0; i < n; ++i) engine::GameObject::Create("c")->AddComponent<Counter>();
  // One frame runs before the timed loop, which keeps first-frame work out of the figure.
  e.Step();
  for (auto _ : state) e.Step();
  state.SetItemsProcessed(state.iterations() * n);
  // Rate and invert together give elapsed seconds divided by updates: 10,000 updates in 1 ms come
  // to 1e-7, which the console prints as 100n.
  state.counters["ns_per_update"] = benchmark::Counter(static_cast<double>(state.iterations() * n),
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ComponentUpdate)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_RoutineResume(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  engine::Engine e;
  Host* host = engine::GameObject::Create("host")->AddComponent<Host>();
  int resumes = 0;
  // All the routines belong to one host and share one counter, so a step resumes n routines
  // without n components.
  for (int i = 0; i < n; ++i) host->StartCoroutine(EveryFrame(resumes));
  e.Step();
  for (auto _ : state) e.Step();
  state.SetItemsProcessed(state.iterations() * n);
  state.counters["ns_per_resume"] = benchmark::Counter(static_cast<double>(state.iterations() * n),
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RoutineResume)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
