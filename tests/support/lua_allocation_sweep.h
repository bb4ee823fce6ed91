// Sweeps of the stress build's failing Lua allocator: a piece of work is run again and again,
// and in each run one more of its Lua allocations fails, until every one has (or those of a
// range have). Tests check what each run that met its failure came to.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "engine/core/log.h"
#include "engine/luart/lua_allocation_faults.h"

namespace qvtest {

// How many Lua allocations one run of `work` makes.
template <class Work>
uint64_t LuaAllocationsOf(Work&& work) {
  const uint64_t before = engine::LuaAllocationFaults::Count();
  work();
  return engine::LuaAllocationFaults::Count() - before;
}

// For n = first .. last: runs `prepare`, clears `log`, runs `work` with its n-th Lua allocation
// failing and, when the failure came, calls `check(n)` (which gives whether the run came out
// well enough). Fails the test when no run met its failure. Gives the runs that met theirs.
template <class Prepare, class Work, class Check>
int SweepLuaAllocationFailures(uint64_t first, uint64_t last, engine::LogRecorder& log, Prepare&& prepare, Work&& work,
                               Check&& check) {
  using engine::LuaAllocationFaults;
  int failed = 0;
  for (uint64_t n = first; n <= last; ++n) {
    prepare();
    log.Clear();
    const uint64_t failures = LuaAllocationFaults::Failures();
    LuaAllocationFaults::FailAfter(n);
    work();
    LuaAllocationFaults::FailAfter(0);
    if (LuaAllocationFaults::Failures() == failures) continue;
    ++failed;
    EXPECT_TRUE(check(n)) << "when Lua allocation " << n << " failed";
  }
  EXPECT_GT(failed, 0) << "no allocation of the work failed";
  return failed;
}

// Whether `log` holds an error line.
inline bool AnErrorWasLogged(const engine::LogRecorder& log) {
  const auto lines = log.lines();
  return std::any_of(lines.begin(), lines.end(), [](const auto& l) { return l.type == engine::LogType::Error; });
}

}  // namespace qvtest
