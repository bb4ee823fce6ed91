// The script interface of the tween engine: one wrapper per bound type, each registering its
// type under its script name. The binding lists name their `reg` functions in the order they
// must run. Main thread only.
#pragma once

struct lua_State;

namespace qv {

struct Lua_RollOverAnimation {
  static void reg(lua_State* L);
};
struct Lua_UAnimation_Tween {
  static void reg(lua_State* L);
};
// Also registers the ease functions' callback type, as which GetFunction hands them out.
struct Lua_UAnimation_Tween_EaseFunc {
  static void reg(lua_State* L);
};
struct Lua_UAnimation_TweenMode {
  static void reg(lua_State* L);
};
struct Lua_UAnimation_PathTo {
  static void reg(lua_State* L);
};
struct Lua_UAnimation_TweenExt {
  static void reg(lua_State* L);
};
// Also registers the handle classes of its stored records and the event sender its handlers get.
struct Lua_TweenPlayer {
  static void reg(lua_State* L);
};
struct Lua_UAnimation_EaseType {
  static void reg(lua_State* L);
};
struct Lua_UAnimation_EaseCurve {
  static void reg(lua_State* L);
};
struct Lua_UAnimation_CustomEase {
  static void reg(lua_State* L);
};

}  // namespace qv
