// Comparisons on a shared machine. The sides of one comparison run in turns inside one
// benchmark, a batch of each per iteration (the order swapping every iteration), so that load
// from other work on the machine weighs on every side alike; each side reports the median of its
// batch times and the comparison the ratio of the medians. A ratio is never taken across two
// benchmarks run minutes apart.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace qvbench {

// One side of a comparison: `run(n)` does n units of its work; `after`, when given, runs
// untimed after each batch (to clear up what the batch left).
struct Side {
  std::string name;
  std::function<void(int64_t n)> run;
  std::function<void()> after = nullptr;
};

inline double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const size_t mid = values.size() / 2;
  return values.size() % 2 == 1 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

// Runs every side `batch` units per iteration of `state`, in turns. Sets the counters
// "<name>_ns" (median nanoseconds per unit of each side) and "ratio" (the first side's median
// over the second's, when there are two or more).
inline void Alternate(benchmark::State& state, const std::vector<Side>& sides, int64_t batch) {
  std::vector<std::vector<double>> perUnit(sides.size());
  bool reversed = false;
  for (auto _ : state) {
    for (size_t k = 0; k < sides.size(); ++k) {
      const size_t i = reversed ? sides.size() - 1 - k : k;
      const auto start = std::chrono::steady_clock::now();
      sides[i].run(batch);
      const auto end = std::chrono::steady_clock::now();
      perUnit[i].push_back(std::chrono::duration<double, std::nano>(end - start).count() / static_cast<double>(batch));
      if (sides[i].after) sides[i].after();
    }
    reversed = !reversed;
  }
  std::vector<double> medians;
  for (size_t i = 0; i < sides.size(); ++i) {
    medians.push_back(Median(perUnit[i]));
    state.counters[sides[i].name + "_ns"] = medians.back();
  }
  if (medians.size() >= 2 && medians[1] > 0) state.counters["ratio"] = medians[0] / medians[1];
}

// The console output, and afterwards one summary line per named comparison: the counter
// "ratio" of its run (the median aggregate when it ran with repetitions).
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  // `function` is the benchmark's function name (with its argument, "BM_X/200", when it has
  // one); `line` a printf format taking the ratio as a double.
  void Summarise(std::string function, std::string line) { lines_.emplace_back(std::move(function), std::move(line)); }

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      const auto ratio = run.counters.find("ratio");
      if (ratio == run.counters.end() || (!run.aggregate_name.empty() && run.aggregate_name != "median")) continue;
      std::string name = run.run_name.function_name;
      if (!run.run_name.args.empty()) name += "/" + run.run_name.args;
      ratios_[name] = ratio->second.value;
    }
    ConsoleReporter::ReportRuns(runs);
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    for (const auto& [function, line] : lines_)
      if (const auto it = ratios_.find(function); it != ratios_.end()) {
        std::printf(line.c_str(), it->second);
        std::printf("\n");
      }
  }

 private:
  std::vector<std::pair<std::string, std::string>> lines_;
  std::map<std::string, double> ratios_;
};

// BENCHMARK_MAIN with a RatioReporter that `summarise` fills in.
inline int RunWithSummary(int argc, char** argv, const std::function<void(RatioReporter&)>& summarise) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  summarise(reporter);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}

}  // namespace qvbench
