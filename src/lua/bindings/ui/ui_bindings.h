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
struct Lua_UIImageLoader {
  static void reg(lua_State* L);
};
struct Lua_RedPointManager {
  static void reg(lua_State* L);
};
struct Lua_RedPointItem {
  static void reg(lua_State* L);
};
struct Lua_QuorvanUI_UIImageValueTo {
  static void reg(lua_State* L);
};
struct Lua_QuorvanUI_UIScrollbarValueTo {
  static void reg(lua_State* L);
};
struct Lua_QuorvanUI_UITextValueTo {
  static void reg(lua_State* L);
};
struct Lua_QuorvanUI_UIMultiImageValueTo {
  static void reg(lua_State* L);
};
struct Lua_QuorvanUI_UITab {
  static void reg(lua_State* L);
};
struct Lua_QuorvanUI_UITabItem {
  static void reg(lua_State* L);
};
struct Lua_UIStatusControl {
  static void reg(lua_State* L);
};
struct Lua_UIStatusControl_Status {
  static void reg(lua_State* L);
};
struct Lua_Palette {
  static void reg(lua_State* L);
};
struct Lua_QuorvanUI_UIDataHandler {
  static void reg(lua_State* L);
};

}  // namespace qv
