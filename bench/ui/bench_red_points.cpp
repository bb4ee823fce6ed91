// The notification-dot tree: CheckAll over about a thousand keys in four levels (10 groups of 10
// sections of 10 leaves under one root), each key with a script check function, 100 of them with
// a bound dot object.
#include <benchmark/benchmark.h>

#include <lua.hpp>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/gameobject.h"
#include "engine/luart/lua_environment.h"
#include "lua/bindings/engine/engine_bindings.h"
#include "lua/bindings/ui/ui_bindings.h"
#include "support/red_point_tree.h"
#include "ui/widgets/red_point_manager.h"

namespace {

void BM_CheckAll(benchmark::State& state) {
  engine::Engine engine;
  engine::LuaEnvironmentOptions options;
  options.registrars = {&qv::Lua_Object::reg,     &qv::Lua_Component::reg,       &qv::Lua_Behaviour::reg,
                        &qv::Lua_GameObject::reg, &qv::Lua_RedPointManager::reg, &qv::Lua_RedPointItem::reg};
  engine::LuaEnvironment env;
  env.Init(nullptr, nullptr, std::move(options));
  for (int i = 0; i < 100 && !env.inited(); ++i) engine.Step();
  lua_State* L = env.L();
  if (luaL_dostring(L, qvtest::kRedPointTree) != LUA_OK) return state.SkipWithError(lua_tostring(L, -1));
  for (int g = 1; g <= 10; ++g)
    for (int s = 1; s <= 10; ++s)
      qv::RedPointManager::BindPointItem(engine::GameObject::Create("dot"),
                                         "g" + std::to_string(g) + ".s" + std::to_string(s));
  if (luaL_dostring(L, "flags['g3.s4.l5'] = true") != LUA_OK) return state.SkipWithError(lua_tostring(L, -1));
  engine.Step();
  for (auto _ : state) qv::RedPointManager::CheckAll();
  state.counters["keys"] = 1111;
}
BENCHMARK(BM_CheckAll)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
