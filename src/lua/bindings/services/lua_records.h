// Plain records of the services as scripts see them: a fresh table per push with the record's
// fields under their own names (a copy; writing to it changes nothing in the host). Push only.
#pragma once

#include "engine/luart/lua_stack.h"
#include "lua/bindings/services/lua_values.h"
#include "services/log_capture/game_logger.h"
#include "services/perf/game_perf.h"
#include "services/timer/u_timer.h"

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

// A timer task's settings and state (its events and callbacks stay with the host).
template <>
struct LuaType<qv::UTimer::TaskPtr> {
  static int Push(lua_State* L, const qv::UTimer::TaskPtr& v) {
    using qv::lua_values::SetField;
    if (!v) {
      lua_pushnil(L);
      return 1;
    }
    lua_createtable(L, 0, 6);
    SetField(L, "taskName", v->taskName);
    SetField(L, "delayTime", v->delayTime);
    SetField(L, "repeatTime", v->repeatTime);
    SetField(L, "repeatCount", v->repeatCount);
    SetField(L, "beginTime", v->beginTime);
    SetField(L, "allreadyRepeate", v->allreadyRepeate);
    return 1;
  }
};

}  // namespace engine
