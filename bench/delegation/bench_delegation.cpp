// Cost of invoking a script function through a bridged host callback against a raw lua_pcall of
// the same function from C (target: within 1.5x). Both are timed alternately over kCalls calls.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "engine/core/engine.h"
#include "engine/luart/lua_environment.h"
#include "lua/bindings/delegation/lua_delegation.h"

namespace {

constexpr int kCalls = 10000;

using Step = qv::Callback<int(int)>;

struct Fixture {
  Fixture() {
    env = std::make_unique<engine::LuaEnvironment>();
    // Init may return before the environment is ready, so the loop below steps the engine until
    // inited() holds; the Lua state is not used before that.
    env->Init(nullptr, nullptr, {});
    while (!env->inited()) engine.Step();
    lua_State* L = env->L();
    luaL_dostring(L, "return function(n) return n + 1 end");
    // The callback is taken while the function is still on top of the stack. luaL_ref then pops it
    // into the registry, so swapping these two lines would leave nothing at -1.
    qv::LuaDelegation::checkDelegate(L, -1, callback);
    rawRef = luaL_ref(L, LUA_REGISTRYINDEX);
  }
  // Members are destroyed in reverse order: the callback goes first, then the Lua environment it
  // came from, and the engine last.
  engine::Engine engine;
  std::unique_ptr<engine::LuaEnvironment> env;
  Step callback;
  int rawRef = LUA_NOREF;
};

// Yields 0 when the call fails. Either way lua_pcall leaves one value, the result or an error
// message, so the single pop keeps the stack level over the 10,000 calls.
int RawCall(lua_State* L, int ref, int n) {
  lua_rawgeti(L, LUA_REGISTRYINDEX, ref);
  lua_pushinteger(L, n);
  int result = 0;
  if (lua_pcall(L, 1, 1, 0) == LUA_OK) result = static_cast<int>(lua_tointeger(L, -1));
  lua_pop(L, 1);
  return result;
}

void BM_CallbackInvoke(benchmark::State& state) {
  Fixture f;
  lua_State* L = f.env->L();
  // Total time of the callback side at 0 and of the raw side at 1.
  double ns[2] = {0, 0};
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    int s = 0;
    for (int i = 0; i < kCalls; ++i) s += f.callback(i);
    // Keeps the sum, and so the calls, from being optimised away. It reaches 50,005,000, well
    // within int.
    benchmark::DoNotOptimize(s);
    ns[0] += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
    start = std::chrono::steady_clock::now();
    s = 0;
    for (int i = 0; i < kCalls; ++i) s += RawCall(L, f.rawRef, i);
    benchmark::DoNotOptimize(s);
    ns[1] += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
  }
  const double calls = static_cast<double>(state.iterations()) * kCalls;
  state.counters["callback_ns"] = ns[0] / calls;
  state.counters["raw_ns"] = ns[1] / calls;
  // Both totals cover the same number of calls, so they divide directly: 150 ns against 100 ns
  // gives 1.5.
  state.counters["ratio"] = ns[0] / ns[1];
}
BENCHMARK(BM_CallbackInvoke);

}  // namespace

BENCHMARK_MAIN();
