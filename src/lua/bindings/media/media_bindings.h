// The script interface of the media players and the designer helpers: one wrapper per bound
// type, each registering its type under its script name. The binding lists name their `reg`
// functions in the order they must run. Main thread only.
#pragma once

struct lua_State;

namespace qv {

struct Lua_AudioManager {
  static void reg(lua_State* L);
};
struct Lua_AudioPlayer {
  static void reg(lua_State* L);
};
struct Lua_MediaPlayer {
  static void reg(lua_State* L);
};
struct Lua_MoveExcuter {
  static void reg(lua_State* L);
};
struct Lua_URMapTemplate {
  static void reg(lua_State* L);
};
struct Lua_UExpeditionMapController {
  static void reg(lua_State* L);
};
struct Lua_LotteryDraw {
  static void reg(lua_State* L);
};

}  // namespace qv
