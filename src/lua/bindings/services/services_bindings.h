// The script interface of the game services: one wrapper per bound type, each registering its
// type under its script name. Byte arrays cross as Lua strings, arrays as sequence tables and
// plain records as fresh tables (lua_values.h, lua_records.h). Main thread only.
#pragma once

struct lua_State;

namespace qv {

struct Lua_AsyncTaskUtil {
  static void reg(lua_State* L);
};
struct Lua_QVRandom {
  static void reg(lua_State* L);
};
struct Lua_GameCompress {
  static void reg(lua_State* L);
};
struct Lua_GameIO {
  static void reg(lua_State* L);
};
struct Lua_GameLocalDB {
  static void reg(lua_State* L);
};
struct Lua_GameLogger {
  static void reg(lua_State* L);
};
struct Lua_GamePerf {
  static void reg(lua_State* L);
};
struct Lua_GameQueueTask {
  static void reg(lua_State* L);
};
struct Lua_GameSecurity {
  static void reg(lua_State* L);
};
struct Lua_UTimer {
  static void reg(lua_State* L);
};
struct Lua_UTimer_UTimerTask {
  static void reg(lua_State* L);
};
struct Lua_CUtils {
  static void reg(lua_State* L);
};
struct Lua_PersistObjects {
  static void reg(lua_State* L);
};
struct Lua_GameReporter {
  static void reg(lua_State* L);
};
struct Lua_CDebug {
  static void reg(lua_State* L);
};
struct Lua_QVDebug {
  static void reg(lua_State* L);
};
struct Lua_UGameTime {
  static void reg(lua_State* L);
};
struct Lua_GamePerfSwitcher {
  static void reg(lua_State* L);
};
// The base library's lists (lua_lists.h) and text helpers.
struct Lua_ListInt {
  static void reg(lua_State* L);
};
struct Lua_ListDouble {
  static void reg(lua_State* L);
};
struct Lua_ListString {
  static void reg(lua_State* L);
};
struct Lua_String {
  static void reg(lua_State* L);
};
// The parameterless events of components (lua_event_list.h); of the engine core list.
struct Lua_EventList {
  static void reg(lua_State* L);
};

}  // namespace qv
