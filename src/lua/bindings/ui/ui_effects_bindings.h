// The script interface of the UI effects the scripts drive directly: grey and glow on a graphic
// and its group, and the movable mask of a mask image. One wrapper per bound type; the binding
// list names their `reg` functions. Main thread only.
#pragma once

struct lua_State;

namespace qv {

struct Lua_UIEffect {
  static void reg(lua_State* L);
};
struct Lua_UIEffectGroup {
  static void reg(lua_State* L);
};
struct Lua_UIMaskImage {
  static void reg(lua_State* L);
};

}  // namespace qv
