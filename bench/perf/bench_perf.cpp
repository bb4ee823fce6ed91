// Cost of one GamePerf Begin/End pair on the real clock, at the top level and nested.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/engine.h"
#include "services/perf/game_perf.h"

namespace {

std::unique_ptr<engine::Engine> RealClockEngine() {
  engine::EngineOptions options;
  options.clock = std::make_unique<engine::RealClock>();
  return std::make_unique<engine::Engine>(std::move(options));
}

// Every close appends to the probe's record list; clear it now and then so that memory stays
// flat over millions of iterations.
void ClearNowAndThen(benchmark::State& state, int& n) {
  if ((++n & 0xFFFF) != 0) return;
  state.PauseTiming();
  qv::GamePerf::Clear();
  state.ResumeTiming();
}

void BM_BeginEnd(benchmark::State& state) {
  auto engine = RealClockEngine();
  qv::GamePerf::INSTANCE();
  int n = 0;
  for (auto _ : state) {
    qv::GamePerf::Begin("LP_ItemTemplate");
    qv::GamePerf::End();
    ClearNowAndThen(state, n);
  }
}
BENCHMARK(BM_BeginEnd);

void BM_BeginEndNested(benchmark::State& state) {
  auto engine = RealClockEngine();
  qv::GamePerf::Begin("BOOT");
  int n = 0;
  for (auto _ : state) {
    qv::GamePerf::Begin("BOOT_MANIFEST");
    qv::GamePerf::End();
    ClearNowAndThen(state, n);
  }
  qv::GamePerf::End();
}
BENCHMARK(BM_BeginEndNested);

}  // namespace

BENCHMARK_MAIN();
