// Cost of creating the Lua host's environment the way the boot does it: the client program's
// binding lists installed, then Setup and frames until the runtime has run every list and
// reports ready. The environment is closed again between iterations (not timed). Target: under
// 20 ms. The "bare" case makes the environment without any binding list, for comparison.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

#include "engine/core/engine.h"
#include "lua/bindings/bind_lists.h"
#include "lua/lua_manager.h"

namespace {

void BM_EnvironmentCreation(benchmark::State& state) {
  engine::Engine engine;
  const bool withLists = state.range(0) != 0;
  if (withLists) qv::InstallBindLists();
  state.SetLabel(withLists ? "with the binding lists" : "bare");
  int frames = 0;
  double slowestMs = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const engine::Routine setup = qv::LuaManager::Setup();
    for (frames = 0; !setup.done(); ++frames) engine.Step();
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (ms > slowestMs) slowestMs = ms;
    state.PauseTiming();
    qv::LuaManager::Reset();
    state.ResumeTiming();
  }
  state.counters["frames"] = frames;
  state.counters["slowest_ms"] = slowestMs;
  qv::LuaManager::Destroy();
}
BENCHMARK(BM_EnvironmentCreation)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::printf("target: environment creation under 20 ms\n");
  return 0;
}
