// GamePerf for scripts: the static probe calls, the two switches, the statistics (as tables
// of the statistic's fields) and the listener, which takes a script function.
#include <string>

#include "engine/core/gameobject.h"
#include "engine/luart/lua_class.h"
#include "lua/bindings/delegation/lua_delegation.h"
#include "lua/bindings/services/lua_records.h"
#include "lua/bindings/services/lua_values.h"
#include "lua/bindings/services/services_bindings.h"
#include "services/perf/game_perf.h"

namespace qv {

namespace {

using lua_values::LuaArray;

// Gives scripts the performance probes as plain function calls. Each wrapper fixes one argument
// count of a host overload, and the forms of one operation are then registered together under a
// single script name. Begin and End pass straight through to GamePerf, which keeps the
// measurements; the list functions return them as an array of tables copied at the time of the
// call.
void Begin1(const std::string& key) { GamePerf::Begin(key); }
void Begin2(const std::string& key, engine::GameObject* obj) { GamePerf::Begin(key, obj); }
// obj is forwarded as it arrives, so GamePerf decides how a null is treated.
void Begin3(const std::string& key, engine::GameObject* obj, bool ignoreParent) {
  GamePerf::Begin(key, obj, ignoreParent);
}
void End0() { GamePerf::End(); }
void End1(bool showLog) { GamePerf::End(showLog); }
void ClearAll() { GamePerf::Clear(); }
void ClearKey(const std::string& key) { GamePerf::Clear(key); }
LuaArray<GamePerf::GamePerfStat> ListAll() { return {GamePerf::GetPerfList()}; }
LuaArray<GamePerf::GamePerfStat> ListFiltered(const std::string& keyFilter) {
  return {GamePerf::GetPerfList(keyFilter)};
}

}  // namespace

void Lua_GamePerf::reg(lua_State* L) {
  // SHOW_LOG and PERF_OPEN are bound by address, so there is no setter function in which to react
  // to a change.
  engine::LuaClass<GamePerf>(L, "GamePerf")
      .StaticProperty<&GamePerf::INSTANCE>("INSTANCE")
      .StaticField<&GamePerf::SHOW_LOG>("SHOW_LOG")
      .StaticField<&GamePerf::PERF_OPEN>("PERF_OPEN")
      .Static<&Begin1, &Begin2, &Begin3>("Begin")
      .Static<&End0, &End1>("End")
      .Static<&ClearAll, &ClearKey>("Clear")
      .Static<&ListAll, &ListFiltered>("GetPerfList")
      .Static<&GamePerf::SetPerfListener>("SetPerfListener")
      .Method<&GamePerf::SetPerfStatListener>("SetPerfStatListener")
      .Base<engine::Behaviour>();
}

}  // namespace qv
