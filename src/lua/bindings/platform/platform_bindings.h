// The script interface of the platform bridge: the SDK object. The binding lists name the `reg`
// function in the order it must run. Main thread only.
#pragma once

struct lua_State;

namespace qv {

struct Lua_GameSDK {
  static void reg(lua_State* L);
};

}  // namespace qv
