// The script interface of the Lua host: the host itself, its script components and its plugin
// helpers. One wrapper per bound type, each registering its type under its script name. The
// binding lists name their `reg` functions in the order they must run. Main thread only.
#pragma once

struct lua_State;

namespace qv {

struct Lua_LuaCoroutine {
  static void reg(lua_State* L);
};
struct Lua_WaitForLateUpdate {
  static void reg(lua_State* L);
};
struct Lua_LuaManager {
  static void reg(lua_State* L);
};
struct Lua_LuaBehaviour {
  static void reg(lua_State* L);
};
struct Lua_LuaPluginUtil {
  static void reg(lua_State* L);
};

}  // namespace qv
