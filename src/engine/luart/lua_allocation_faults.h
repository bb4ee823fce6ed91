// The stress build's failing Lua allocator. Every Lua state of the process allocates through one
// counter, and the N-th allocation from a chosen point can be made to fail as when memory has
// run out (Lua's retry of it after an emergency collection fails too): the out-of-memory paths
// of the runtime and of the host get exercised. Outside tests,
// QV_LUA_FAIL_ALLOC=N in the environment makes the N-th Lua allocation of the process fail.
// Other builds use Lua's own allocator, count nothing and fail nothing. Any thread.
#pragma once

#include <cstdint>

#include "engine/luart/lua_api.h"
#include "engine/stress/stress.h"

namespace engine {

class LuaAllocationFaults {
 public:
  // Whether this build can fail allocations (the stress build).
  static constexpr bool kAvailable = kStressBuild;

  // Lua allocations (new blocks and blocks that grow) made so far by the process.
  static uint64_t Count();
  // Makes the n-th Lua allocation from now on fail (1: the next one); 0 disarms.
  static void FailAfter(uint64_t n);
  // How many armed allocations have failed so far.
  static uint64_t Failures();
};

namespace lua_detail {
// A new state with Lua's own allocator, or the counting one in the stress build; null when even
// that fails.
lua_State* NewState();
}  // namespace lua_detail

}  // namespace engine
