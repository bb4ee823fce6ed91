// The size of a bound class's script interface: what it adds to its base - static and instance
// functions, readable and writable fields or properties - counted in the tables the binding
// runtime built.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>

#include "engine/core/component.h"
#include "engine/luart/lua_class.h"

namespace luatest {

struct Surface {
  int staticFunctions = 0;
  int instanceFunctions = 0;
  int readable = 0;
  int writable = 0;
  friend bool operator==(const Surface&, const Surface&) = default;
};

inline void PrintTo(const Surface& s, std::ostream* out) {
  *out << s.staticFunctions << " static, " << s.instanceFunctions << " instance, " << s.readable << " readable, "
       << s.writable << " writable";
}

// Function-valued entries of the registry table `ref` that the table `baseRef` does not hold
// under that name.
inline int OwnFunctions(lua_State* L, int ref, int baseRef) {
  std::set<std::string> inherited;
  if (baseRef != LUA_NOREF) {
    lua_rawgeti(L, LUA_REGISTRYINDEX, baseRef);
    lua_pushnil(L);
    while (lua_next(L, -2) != 0) {
      lua_pop(L, 1);
      if (lua_type(L, -1) == LUA_TSTRING) inherited.insert(lua_tostring(L, -1));
    }
    lua_pop(L, 1);
  }
  int count = 0;
  lua_rawgeti(L, LUA_REGISTRYINDEX, ref);
  lua_pushnil(L);
  while (lua_next(L, -2) != 0) {
    const bool function = lua_type(L, -1) == LUA_TFUNCTION;
    lua_pop(L, 1);
    if (function && lua_type(L, -1) == LUA_TSTRING && !inherited.contains(lua_tostring(L, -1))) ++count;
  }
  lua_pop(L, 1);
  return count;
}

// What bound class T adds to Base (both registered in the state).
template <class T, class Base = engine::Behaviour>
Surface SurfaceOf(lua_State* L) {
  const engine::LuaClassInfo* cls = engine::lua_detail::FindClass(L, engine::LuaKeyOf<T>());
  const engine::LuaClassInfo* base = engine::lua_detail::FindClass(L, engine::LuaKeyOf<Base>());
  EXPECT_NE(cls, nullptr);
  EXPECT_NE(base, nullptr);
  if (cls == nullptr || base == nullptr) return {};
  return {OwnFunctions(L, cls->classTable, base->classTable), OwnFunctions(L, cls->members, base->members),
          OwnFunctions(L, cls->getters, base->getters) + OwnFunctions(L, cls->staticGetters, base->staticGetters),
          OwnFunctions(L, cls->setters, base->setters) + OwnFunctions(L, cls->staticSetters, base->staticSetters)};
}

}  // namespace luatest
