// Cost of a script component event: 1,000 LuaBehaviours bound to instances of one class get
// OnEnable as the engine delivers it (the component's own event call), against a plain Lua
// loop calling the same method of the same instances, in turns (target: within 2x).
#include <benchmark/benchmark.h>

#include <lua.hpp>
#include <memory>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/gameobject.h"
#include "engine/luart/lua_ref.h"
#include "lua/components/lua_behaviour.h"
#include "lua/lua_manager.h"
#include "support/alternating.h"

namespace {

constexpr int kCells = 1000;

constexpr const char* kScript = R"(
  local Cell = {}
  Cell.__index = Cell
  function Cell:OnEnable() self.enabled = (self.enabled or 0) + 1 end
  cells = {}
  for i = 1, cellCount do cells[i] = setmetatable({}, Cell) end
  function enableAll()
    for i = 1, #cells do cells[i]:OnEnable() end
  end
)";

void BM_BehaviourEvent(benchmark::State& state) {
  engine::Engine engine;
  const engine::Routine setup = qv::LuaManager::Setup();
  while (!setup.done()) engine.Step();
  lua_State* L = qv::LuaManager::L();
  lua_pushinteger(L, kCells);
  lua_setglobal(L, "cellCount");
  if (luaL_dostring(L, kScript) != LUA_OK) return state.SkipWithError(lua_tostring(L, -1));
  std::vector<qv::LuaBehaviour*> behaviours;
  lua_getglobal(L, "cells");
  for (int i = 1; i <= kCells; ++i) {
    auto* behaviour = engine::GameObject::Create("cell")->AddComponent<qv::LuaBehaviour>();
    lua_rawgeti(L, -1, i);
    behaviour->__BindLuaTable(engine::LuaTable::At(L, -1));
    lua_pop(L, 1);
    behaviours.push_back(behaviour);
  }
  lua_pop(L, 1);
  qvbench::Alternate(state,
                     {{"event",
                       [&](int64_t n) {
                         for (int64_t r = 0; r < n; r += kCells)
                           for (qv::LuaBehaviour* behaviour : behaviours) behaviour->OnEnable();
                       }},
                      {"lua_loop",
                       [&](int64_t n) {
                         for (int64_t r = 0; r < n; r += kCells) {
                           lua_getglobal(L, "enableAll");
                           lua_call(L, 0, 0);
                         }
                       }}},
                     kCells);
  state.SetItemsProcessed(state.iterations() * 2 * kCells);
  engine.Step();  // releases what the binds referenced
  qv::LuaManager::Destroy();
}
BENCHMARK(BM_BehaviourEvent)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  return qvbench::RunWithSummary(argc, argv, [](qvbench::RatioReporter& r) {
    r.Summarise("BM_BehaviourEvent",
                "script component event: %.2fx a plain Lua loop calling the same method (target < 2x)");
  });
}
