// Checks of the timing probes for suites whose code opens them (header only: the suites link the
// services library).
#pragma once

#include <string>
#include <vector>

#include "services/perf/game_perf.h"

namespace qvtest {

// How often the probe of that real key has closed.
inline int ProbeCloses(const std::string& realKey) {
  for (const qv::GamePerf::GamePerfStat& stat : qv::GamePerf::GetPerfList())
    if (stat.realKey == realKey) return stat.totalTimes;
  return 0;
}

// The real key a new top-level probe gets: "after" unless a probe was left open.
inline std::string NextProbeKey() {
  qv::GamePerf::Begin("after");
  const std::vector<qv::GamePerf::GamePerfStat> stats = qv::GamePerf::GetPerfList("after");
  qv::GamePerf::End();
  return stats.empty() ? "" : stats.front().realKey;
}

}  // namespace qvtest
