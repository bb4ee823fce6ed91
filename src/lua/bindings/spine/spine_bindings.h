// The script interface of skeletal animation: the five types of the runtime that scripts reach
// (the world renderer and its animation form, the animation state, the event record and the
// skeleton) and the helpers over them. One wrapper per bound type; the binding lists name their
// `reg` functions in the order they must run (bases before derived types). Main thread only.
#pragma once

struct lua_State;

namespace qv {

// The runtime.
struct Lua_SkeletonRenderer {
  static void reg(lua_State* L);
};
struct Lua_SkeletonAnimation {
  static void reg(lua_State* L);
};
struct Lua_AnimationState {
  static void reg(lua_State* L);
};
struct Lua_SkeletonEvent {
  static void reg(lua_State* L);
};
struct Lua_Skeleton {
  static void reg(lua_State* L);
};

// The helpers.
struct Lua_SpineHelper {
  static void reg(lua_State* L);
};
struct Lua_SpineUIHelper {
  static void reg(lua_State* L);
};
struct Lua_SpineRenderHelper {
  static void reg(lua_State* L);
};
struct Lua_SwitchToCanvasRenderer {
  static void reg(lua_State* L);
};

}  // namespace qv
