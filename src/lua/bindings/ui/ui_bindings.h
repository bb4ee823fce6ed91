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
struct Lua_ForbidFilter {
  static void reg(lua_State* L);
};
struct Lua_UILocalizeImage {
  static void reg(lua_State* L);
};
struct Lua_ImageLocalizer {
  static void reg(lua_State* L);
};
struct Lua_UILocalizeText {
  static void reg(lua_State* L);
};
struct Lua_TextLocalizer {
  static void reg(lua_State* L);
};
struct Lua_QuorvanUI_UITimeCounter {
  static void reg(lua_State* L);
};

}  // namespace qv
