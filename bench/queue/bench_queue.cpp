// Cost of the task queue and the timers at the scale of a busy screen: ten thousand queues
// each running a three-step task, and ten thousand running timer tasks per frame.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/engine.h"
#include "services/queue/game_queue_task.h"
#include "services/timer/u_timer.h"

namespace {

constexpr int kCount = 10000;

benchmark::Counter PerItem(double items) {
  return benchmark::Counter(items, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Each iteration queues a task of three steps on every queue (the first step runs inside
// ExecTask) and runs the two frames in which the other two run and the task ends.
void BM_QueueThreeStepTasks(benchmark::State& state) {
  engine::Engine e;
  std::vector<qv::GameQueueTask*> queues;
  for (int i = 0; i < kCount; ++i) queues.push_back(engine::GameObject::Create("q")->AddComponent<qv::GameQueueTask>());
  int steps = 0;
  qv::GameQueueTask::TaskStep next = [&steps] { return ++steps, 0.f; };
  qv::GameQueueTask::TaskStep last = [&steps] { return ++steps, -1.f; };
  e.Step();
  for (auto _ : state) {
    for (qv::GameQueueTask* q : queues) q->ExecTask(next, next, last, 0);
    e.Step();
    e.Step();
  }
  if (steps != 3 * kCount * static_cast<int>(state.iterations())) state.SkipWithError("steps went missing");
  state.counters["ns_per_step"] = PerItem(3.0 * kCount * static_cast<double>(state.iterations()));
}
BENCHMARK(BM_QueueThreeStepTasks)->Unit(benchmark::kMillisecond);

// One frame with kCount running tasks, each repeating every frame (interval shorter than a
// frame, no end); range(0) tasks share one timer component.
void BM_RunningTimerTasks(benchmark::State& state) {
  const int perTimer = static_cast<int>(state.range(0));
  engine::Engine e;
  int repeats = 0;
  qv::Action onRepeat = [&repeats] { ++repeats; };
  for (int made = 0; made < kCount;) {
    auto* timer = engine::GameObject::Create("t")->AddComponent<qv::UTimer>();
    for (int i = 0; i < perTimer && made < kCount; ++i, ++made)
      timer->RunTask("task" + std::to_string(i), 0, 0.001f, 0, nullptr, onRepeat, nullptr);
  }
  e.Step();
  for (auto _ : state) e.Step();
  if (repeats != kCount * static_cast<int>(state.iterations())) state.SkipWithError("repeats went missing");
  state.counters["ns_per_task"] = PerItem(static_cast<double>(kCount) * static_cast<double>(state.iterations()));
}
BENCHMARK(BM_RunningTimerTasks)->Arg(1)->Arg(kCount)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
