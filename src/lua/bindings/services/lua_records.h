// Plain records of the services as scripts see them: a fresh table per push with the record's
// fields under their own names (a copy; writing to it changes nothing in the host). Push only.
#pragma once

#include "engine/luart/lua_api_description.h"
#include "engine/luart/lua_stack.h"
#include "lua/bindings/services/lua_values.h"
#include "services/log_capture/game_logger.h"
#include "services/perf/game_perf.h"

namespace engine {

template <>
struct LuaType<qv::GameLogger::Log> {
  static int Push(lua_State* L, const qv::GameLogger::Log& v) {
    using qv::lua_values::SetField;
    lua_createtable(L, 0, 4);
    SetField(L, "Condition", v.Condition);
    SetField(L, "StackTrace", v.StackTrace);
    SetField(L, "Type", static_cast<int>(v.Type));
    SetField(L, "Time", v.Time);
    return 1;
  }
};

template <>
struct LuaType<qv::GamePerf::GamePerfStat> {
  static int Push(lua_State* L, const qv::GamePerf::GamePerfStat& v) {
    using qv::lua_values::LuaArray;
    using qv::lua_values::SetField;
    lua_createtable(L, 0, 9);
    SetField(L, "key", v.key);
    SetField(L, "parentKey", v.parentKey);
    SetField(L, "totalTimes", v.totalTimes);
    SetField(L, "totalCostTime", v.totalCostTime);
    SetField(L, "lastCostTime", v.lastCostTime);
    SetField(L, "recordList", LuaArray<double>{v.recordList});
    SetField(L, "childList", LuaArray<std::string>{v.childList});
    SetField(L, "statLevel", v.statLevel);
    SetField(L, "realKey", v.realKey);
    return 1;
  }
};

// Scripts see these as plain tables.
template <>
struct LuaDocType<qv::GameLogger::Log> {
  static std::string Name(LuaDocContext&) { return "table"; }
};
template <>
struct LuaDocType<qv::GamePerf::GamePerfStat> {
  static std::string Name(LuaDocContext&) { return "table"; }
};

}  // namespace engine
