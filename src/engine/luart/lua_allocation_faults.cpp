#include "engine/luart/lua_allocation_faults.h"

#include <atomic>
#include <cstdlib>

namespace engine {

namespace {

std::atomic<uint64_t> g_count{0};
std::atomic<uint64_t> g_failAt{0};  // the count whose allocation fails; 0: none
std::atomic<uint64_t> g_failures{0};

// The request that failed last: Lua asks once more, with the same arguments, after an emergency
// collection, and memory that has run out stays out for that retry.
struct FailedRequest {
  void* block;
  size_t oldSize;
  size_t newSize;
};
thread_local FailedRequest t_failed{nullptr, 0, 0};

bool IsRetryOfFailed(void* block, size_t oldSize, size_t newSize) {
  const bool retry =
      t_failed.newSize != 0 && t_failed.block == block && t_failed.oldSize == oldSize && t_failed.newSize == newSize;
  t_failed = {nullptr, 0, 0};
  return retry;
}

// Lua's protocol: size 0 frees; a null block or a larger size allocates, which may fail; a
// smaller size must not fail.
void* CountingAlloc(void*, void* block, size_t oldSize, size_t newSize) {
  if (newSize == 0) {
    std::free(block);
    return nullptr;
  }
  if (block == nullptr || newSize > oldSize) {
    if (IsRetryOfFailed(block, oldSize, newSize)) return nullptr;
    const uint64_t n = g_count.fetch_add(1, std::memory_order_relaxed) + 1;
    uint64_t armed = n;
    if (g_failAt.load(std::memory_order_relaxed) == n && g_failAt.compare_exchange_strong(armed, 0)) {
      g_failures.fetch_add(1, std::memory_order_relaxed);
      t_failed = {block, oldSize, newSize};
      return nullptr;
    }
  }
  return std::realloc(block, newSize);
}

// QV_LUA_FAIL_ALLOC, read when the first state is made.
void ArmFromEnvironment() {
  static const bool armed = [] {
    if (const char* n = std::getenv("QV_LUA_FAIL_ALLOC")) g_failAt.store(std::strtoull(n, nullptr, 10));
    return true;
  }();
  (void)armed;
}

}  // namespace

uint64_t LuaAllocationFaults::Count() { return g_count.load(); }

void LuaAllocationFaults::FailAfter(uint64_t n) { g_failAt.store(n == 0 ? 0 : g_count.load() + n); }

uint64_t LuaAllocationFaults::Failures() { return g_failures.load(); }

namespace lua_detail {

lua_State* NewState() {
  lua_State* L = luaL_newstate();
  if constexpr (kStressBuild) {
    // The blocks made so far came from realloc too, so the counting allocator can free them.
    if (L != nullptr) {
      ArmFromEnvironment();
      lua_setallocf(L, &CountingAlloc, nullptr);
    }
  }
  return L;
}

}  // namespace lua_detail
}  // namespace engine
