// The script interface of the UI helpers the scripts call directly: one wrapper per bound type,
// each registering its type under its script name. The binding lists name their `reg`
// functions in the order they must run. Main thread only.
#pragma once

struct lua_State;

namespace qv {

struct Lua_GOUtils {
  static void reg(lua_State* L);
};
struct Lua_UIAssemblyCache {
  static void reg(lua_State* L);
};
struct Lua_UICommonWrapper {
  static void reg(lua_State* L);
};
struct Lua_UIEvent {
  static void reg(lua_State* L);
};
struct Lua_SceneConnection {
  static void reg(lua_State* L);
};
struct Lua_SceneJumpManager {
  static void reg(lua_State* L);
};
struct Lua_SceneJumpOp {
  static void reg(lua_State* L);
};
struct Lua_SceneConfig {
  static void reg(lua_State* L);
};
struct Lua_ActionSelector {
  static void reg(lua_State* L);
};
struct Lua_ActionSelectOp {
  static void reg(lua_State* L);
};

}  // namespace qv
