// Draws per second of the generators.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "services/random/qv_random.h"
#include "services/random/random_extensions.h"
#include "services/random/xoshiro256_plus_random.h"

namespace {

// The generator is built once, from a fixed seed, before the timed loop, so seeding stays out of
// the figure. DoNotOptimize keeps the compiler from dropping draws whose result nobody reads.
void BM_Xoshiro_NextULong(benchmark::State& state) {
  qv::Xoshiro256PlusRandom rnd(1);
  for (auto _ : state) benchmark::DoNotOptimize(rnd.NextULong());
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Xoshiro_NextULong);

void BM_Xoshiro_Next(benchmark::State& state) {
  qv::Xoshiro256PlusRandom rnd(1);
  for (auto _ : state) benchmark::DoNotOptimize(rnd.Next());
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Xoshiro_Next);

void BM_Xoshiro_NextBelow(benchmark::State& state) {
  qv::Xoshiro256PlusRandom rnd(1);
  const auto max = static_cast<int32_t>(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(rnd.Next(max));
  state.SetItemsProcessed(state.iterations());
}
// The second bound is 1073741825, just over half of the positive int32 range: a method that
// rejects out-of-range 31-bit draws would discard nearly half of them there.
BENCHMARK(BM_Xoshiro_NextBelow)->Arg(100)->Arg((1 << 30) + 1);

void BM_Xoshiro_NextRange(benchmark::State& state) {
  qv::Xoshiro256PlusRandom rnd(1);
  for (auto _ : state) benchmark::DoNotOptimize(rnd.Next(-1'000'000, 1'000'000));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Xoshiro_NextRange);

void BM_Xoshiro_NextDouble(benchmark::State& state) {
  qv::Xoshiro256PlusRandom rnd(1);
  for (auto _ : state) benchmark::DoNotOptimize(rnd.NextDouble());
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Xoshiro_NextDouble);

// Uses the same bound as BM_Xoshiro_NextBelow/100, so comparing the two shows what calling through
// the base reference adds.
void BM_Xoshiro_ThroughBaseInterface(benchmark::State& state) {
  qv::Xoshiro256PlusRandom rnd(1);
  qv::RandomGenerator& base = rnd;
  for (auto _ : state) benchmark::DoNotOptimize(base.Next(100));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Xoshiro_ThroughBaseInterface);

void BM_Xoshiro_NextBytes(benchmark::State& state) {
  qv::Xoshiro256PlusRandom rnd(1);
  std::vector<uint8_t> buffer(4096);
  for (auto _ : state) {
    rnd.NextBytes(buffer);
    benchmark::DoNotOptimize(buffer.data());
  }
  // Counts bytes, not draws: 1,000 iterations report 4,096,000 bytes. The cast keeps the product
  // signed.
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(buffer.size()));
}
BENCHMARK(BM_Xoshiro_NextBytes);

void BM_ThreadInstance_Next(benchmark::State& state) {
  // Instance() stays inside the loop on purpose: finding the instance is part of each measured
  // draw, and hoisting it would time the generator alone.
  for (auto _ : state) benchmark::DoNotOptimize(qv::RandomExtensions::Instance().Next(100));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ThreadInstance_Next);

void BM_QVRandom_NextInt(benchmark::State& state) {
  qv::QVRandom rnd = qv::QVRandom::Create(1);
  for (auto _ : state) benchmark::DoNotOptimize(rnd.NextInt(0, 100));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_QVRandom_NextInt);

}  // namespace

// Defines main, so it has to stand outside the unnamed namespace.
BENCHMARK_MAIN();
