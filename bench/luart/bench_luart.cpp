// Cost of bound calls against hand-written lua_CFunctions doing the same work: a static call,
// an instance call and a property read, each timed as a Lua loop of kCalls calls (target: within 1.3x).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/luart/lua_class.h"
#include "engine/luart/lua_environment.h"

namespace {

constexpr int kCalls = 10000;

class Counter : public engine::Behaviour {
 public:
  static int Sum(int a, int b) { return a + b; }
  int Add(int n) { return value += n; }
  int value = 1;
};

// --- the hand-written equivalents ---------------------------------------------------------------

// Two hand-written metatables: methods found through a plain table (the cheapest way to
// call), and a property found by an __index function (the usual way to read one).
constexpr const char* kRawCounter = "RawCounter";
constexpr const char* kRawProps = "RawCounterProps";

int RawSum(lua_State* L) {
  lua_Integer a = luaL_checkinteger(L, 1);
  lua_Integer b = luaL_checkinteger(L, 2);
  lua_pushinteger(L, a + b);
  return 1;
}

Counter* RawSelf(lua_State* L, const char* metatable) {
  auto* ref = static_cast<engine::Ref<Counter>*>(luaL_checkudata(L, 1, metatable));
  Counter* c = ref->get();
  if (c == nullptr) luaL_error(L, "destroyed");
  return c;
}

int RawAdd(lua_State* L) {
  Counter* c = RawSelf(L, kRawCounter);
  lua_Integer n = luaL_checkinteger(L, 2);
  lua_pushinteger(L, c->Add(static_cast<int>(n)));
  return 1;
}

// __index: the property by name, else the methods table (upvalue 1).
int RawIndex(lua_State* L) {
  Counter* c = RawSelf(L, kRawProps);
  if (const char* key = lua_tostring(L, 2); key != nullptr && std::strcmp(key, "value") == 0) {
    lua_pushinteger(L, c->value);
    return 1;
  }
  lua_pushvalue(L, 2);
  lua_rawget(L, lua_upvalueindex(1));
  return 1;
}

int RawGc(lua_State* L) {
  static_cast<engine::Ref<Counter>*>(lua_touserdata(L, 1))->~Ref<Counter>();
  return 0;
}

Counter* g_counter = nullptr;

void RegisterBoth(lua_State* L) {
  engine::LuaClass<Counter>(L, "Bound")
      .Static<&Counter::Sum>("Sum")
      .Method<&Counter::Add>("Add")
      .Field<&Counter::value>("value");
  lua_pushcfunction(L, &RawSum);
  lua_setglobal(L, "RawSum");

  for (const char* name : {kRawCounter, kRawProps}) {
    luaL_newmetatable(L, name);
    lua_newtable(L);
    lua_pushcfunction(L, &RawAdd);
    lua_setfield(L, -2, "Add");
    if (name == kRawProps) lua_pushcclosure(L, &RawIndex, 1);
    lua_setfield(L, -2, "__index");
    lua_pushcfunction(L, &RawGc);
    lua_setfield(L, -2, "__gc");
    lua_pop(L, 1);
  }
  for (const char* name : {kRawCounter, kRawProps}) {
    new (lua_newuserdatauv(L, sizeof(engine::Ref<Counter>), 0)) engine::Ref<Counter>(g_counter);
    luaL_setmetatable(L, name);
    lua_setglobal(L, name == kRawCounter ? "raw" : "rawProps");
  }
  engine::LuaPush(L, g_counter);
  lua_setglobal(L, "bound");
}

struct Fixture {
  Fixture() {
    g_counter = engine::GameObject::Create("counter")->AddComponent<Counter>();
    env = std::make_unique<engine::LuaEnvironment>();
    engine::LuaEnvironmentOptions options;
    options.registrars = {&RegisterBoth};
    env->Init(nullptr, nullptr, options);
    while (!env->inited()) engine.Step();
  }
  // Compiles `body` into a function that runs it kCalls times, and leaves it on the stack.
  void Load(const std::string& body) {
    const std::string code = "local n = " + std::to_string(kCalls) + " return function() local s = 0 for i = 1, n do " +
                             body + " end return s end";
    luaL_loadstring(env->L(), code.c_str());
    lua_call(env->L(), 0, 1);
  }
  engine::Engine engine;
  std::unique_ptr<engine::LuaEnvironment> env;
};

// Times the bound and the hand-written loop alternately, so that load on the machine weighs on
// both alike; reports each one's cost per call and their ratio.
void RunPair(benchmark::State& state, const std::string& boundBody, const std::string& rawBody) {
  Fixture f;
  lua_State* L = f.env->L();
  f.Load(boundBody);
  f.Load(rawBody);
  double ns[2] = {0, 0};
  for (auto _ : state) {
    for (int which = 0; which < 2; ++which) {
      const auto start = std::chrono::steady_clock::now();
      lua_pushvalue(L, which == 0 ? -2 : -1);
      lua_call(L, 0, 1);
      benchmark::DoNotOptimize(lua_tointeger(L, -1));
      lua_pop(L, 1);
      ns[which] += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
    }
  }
  const double calls = static_cast<double>(state.iterations()) * kCalls;
  state.counters["bound_ns"] = ns[0] / calls;
  state.counters["raw_ns"] = ns[1] / calls;
  state.counters["ratio"] = ns[0] / ns[1];
}

void BM_StaticCall(benchmark::State& s) { RunPair(s, "s = s + Bound.Sum(i, 1)", "s = s + RawSum(i, 1)"); }
void BM_InstanceCall(benchmark::State& s) { RunPair(s, "s = s + bound:Add(1)", "s = s + raw:Add(1)"); }
void BM_PropertyRead(benchmark::State& s) { RunPair(s, "s = s + bound.value", "s = s + rawProps.value"); }

BENCHMARK(BM_StaticCall);
BENCHMARK(BM_InstanceCall);
BENCHMARK(BM_PropertyRead);

}  // namespace

BENCHMARK_MAIN();
