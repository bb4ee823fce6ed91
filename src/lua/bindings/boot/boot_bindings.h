// The script interface the boot plugin needs first - the loggers, the start-up component and
// the two settings assets: one wrapper per bound type. Main thread only.
#pragma once

struct lua_State;

namespace qv {

struct Lua_GameBundleSetting {
  static void reg(lua_State* L);
};
struct Lua_GameBuildSetting {
  static void reg(lua_State* L);
};
struct Lua_PreLoader {
  static void reg(lua_State* L);
};

}  // namespace qv
