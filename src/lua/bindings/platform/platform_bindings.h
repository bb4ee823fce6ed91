// The script interface of the platform bridge: the SDK object with its race record, and the
// social facade. The binding lists name the `reg` functions in the order they must run (the
// race record after the SDK object, whose table holds it). Main thread only.
#pragma once

struct lua_State;

namespace qv {

struct Lua_FBManager {
  static void reg(lua_State* L);
};

struct Lua_GameSDK {
  static void reg(lua_State* L);
};

struct Lua_GameSDK_RoutGroupInfo {
  static void reg(lua_State* L);
};

}  // namespace qv
