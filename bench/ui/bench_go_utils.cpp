// The facade from scripts against the same calls in C++: SetText and GetChild on 1,000 list
// items, one pass a frame. The gap between the two is the binding's share of a 16.7 ms frame.
#include <benchmark/benchmark.h>

#include <lua.hpp>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/gameobject.h"
#include "engine/luart/lua_environment.h"
#include "engine/luart/lua_stack.h"
#include "engine/ui/rect/rect_transform.h"
#include "engine/ui/text/component/text.h"
#include "lua/bindings/engine/engine_bindings.h"
#include "lua/bindings/ui/ui_bindings.h"
#include "ui/widgets/go_utils.h"

namespace {

constexpr int kItems = 1000;

// 1,000 items, each with a text and a child "Icon", in a script table `items`.
struct ListFixture {
  engine::Engine engine;
  engine::LuaEnvironment env;
  std::vector<engine::GameObject*> items;

  ListFixture() {
    engine::LuaEnvironmentOptions options;
    options.registrars = {&qv::Lua_Object::reg, &qv::Lua_Component::reg, &qv::Lua_Behaviour::reg,
                          &qv::Lua_GameObject::reg, &qv::Lua_GOUtils::reg};
    env.Init(nullptr, nullptr, std::move(options));
    for (int i = 0; i < 100 && !env.inited(); ++i) engine.Step();
    lua_State* L = env.L();
    lua_newtable(L);
    for (int i = 0; i < kItems; ++i) {
      engine::GameObject* item = engine::GameObject::Create("Item");
      item->AddComponent<engine::RectTransform>();
      item->AddComponent<engine::Text>();
      engine::GameObject::Create("Icon", item->transform());
      items.push_back(item);
      engine::LuaPush(L, item);
      lua_rawseti(L, -2, i + 1);
    }
    lua_setglobal(L, "items");
  }
  bool Run(const char* code) { return luaL_dostring(env.L(), code) == LUA_OK; }
};

void Report(benchmark::State& state) { state.counters["items"] = kItems; }

void BM_SetTextFromLua(benchmark::State& state) {
  ListFixture f;
  if (!f.Run("function pass(n) for i = 1, #items do GOUtils.SetText(items[i], n) end end"))
    return state.SkipWithError("script");
  for (auto _ : state) {
    if (!f.Run("pass('42')")) return state.SkipWithError(lua_tostring(f.env.L(), -1));
  }
  Report(state);
}
BENCHMARK(BM_SetTextFromLua)->Unit(benchmark::kMicrosecond);

void BM_SetTextFromCpp(benchmark::State& state) {
  ListFixture f;
  const std::string text = "42";
  for (auto _ : state) {
    for (engine::GameObject* item : f.items) qv::GOUtils::SetText(item, text);
  }
  Report(state);
}
BENCHMARK(BM_SetTextFromCpp)->Unit(benchmark::kMicrosecond);

void BM_GetChildFromLua(benchmark::State& state) {
  ListFixture f;
  if (!f.Run("function pass() local n = 0 for i = 1, #items do "
             "if GOUtils.GetChild(items[i], 'Icon', false) then n = n + 1 end end return n end"))
    return state.SkipWithError("script");
  for (auto _ : state) {
    if (!f.Run("pass()")) return state.SkipWithError(lua_tostring(f.env.L(), -1));
  }
  Report(state);
}
BENCHMARK(BM_GetChildFromLua)->Unit(benchmark::kMicrosecond);

void BM_GetChildFromCpp(benchmark::State& state) {
  ListFixture f;
  const std::string name = "Icon";
  for (auto _ : state) {
    int found = 0;
    for (engine::GameObject* item : f.items) found += qv::GOUtils::GetChild(item, name, false) != nullptr;
    benchmark::DoNotOptimize(found);
  }
  Report(state);
}
BENCHMARK(BM_GetChildFromCpp)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
