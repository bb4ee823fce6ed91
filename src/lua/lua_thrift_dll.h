// The Thrift Lua support modules "libluabpack", "libluabitwise" and "liblualongnumber", offered
// to scripts' `require` through package.preload when the host creates its environment.
//
// The modules are linked into the program, so the openers need no lookup at run time.
#pragma once

#include <vector>

#include "engine/luart/lua_environment.h"

namespace qv {

class LuaThriftDll {
 public:
  // Module openers: each leaves its module table on the stack and returns 1.
  static int luaopen_libluabpack(lua_State* L);
  static int luaopen_libluabitwise(lua_State* L);
  static int luaopen_liblualongnumber(lua_State* L);

  // The three modules under their script names, in this order.
  static inline const engine::LuaModule LuaBPack{"libluabpack", &luaopen_libluabpack};
  static inline const engine::LuaModule LuaBitwise{"libluabitwise", &luaopen_libluabitwise};
  static inline const engine::LuaModule LuaLongNumber{"liblualongnumber", &luaopen_liblualongnumber};

  // All three, for LuaEnvironmentOptions::extraModules.
  static std::vector<engine::LuaModule> Modules() { return {LuaBPack, LuaBitwise, LuaLongNumber}; }
};

}  // namespace qv
