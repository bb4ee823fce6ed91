// The script interface of the UI framework's units, pages, groups, scenes and identifiers: one
// wrapper per bound type, each registering its type under its script name. The binding lists
// name their `reg` functions in the order they must run (a unit before its pages and groups).
// Main thread only.
#pragma once

struct lua_State;

namespace qv {

struct Lua_UIAssembly {
  static void reg(lua_State* L);
};
struct Lua_UIGroup {
  static void reg(lua_State* L);
};
struct Lua_UIGroupLoader {
  static void reg(lua_State* L);
};
struct Lua_UIActionOp {
  static void reg(lua_State* L);
};
struct Lua_UIPage {
  static void reg(lua_State* L);
};
struct Lua_UISceneManager {
  static void reg(lua_State* L);
};
struct Lua_UIScene {
  static void reg(lua_State* L);
};
struct Lua_UIIdentifier {
  static void reg(lua_State* L);
};

}  // namespace qv
