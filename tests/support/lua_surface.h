// The size of a bound class's script interface: the functions, readable and writable properties
// it registers itself, what it inherits from a bound base left out (a member it registers again
// counts as its own: the class overrides it).
#pragma once

#include <gtest/gtest.h>

#include <ostream>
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
// as they are: a name the base lacks, or one bound to another function (an override).
inline int OwnFunctions(lua_State* L, int ref, int baseRef) {
  int count = 0;
  lua_rawgeti(L, LUA_REGISTRYINDEX, ref);
  const int table = lua_gettop(L);
  if (baseRef != LUA_NOREF) {
    lua_rawgeti(L, LUA_REGISTRYINDEX, baseRef);
  } else {
    lua_newtable(L);
  }
  const int base = lua_gettop(L);
  lua_pushnil(L);
  while (lua_next(L, table) != 0) {
    if (lua_type(L, -1) == LUA_TFUNCTION && lua_type(L, -2) == LUA_TSTRING) {
      lua_pushvalue(L, -2);
      lua_rawget(L, base);
      if (!lua_rawequal(L, -1, -2)) ++count;
      lua_pop(L, 1);
    }
    lua_pop(L, 1);
  }
  lua_settop(L, table - 1);
  return count;
}

// The interface T registers over its bound base `Base`.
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

// The interface of a class bound without a base.
template <class T>
Surface SurfaceOfBaseless(lua_State* L) {
  const engine::LuaClassInfo* cls = engine::lua_detail::FindClass(L, engine::LuaKeyOf<T>());
  EXPECT_NE(cls, nullptr);
  if (cls == nullptr) return {};
  return {OwnFunctions(L, cls->classTable, LUA_NOREF), OwnFunctions(L, cls->members, LUA_NOREF),
          OwnFunctions(L, cls->getters, LUA_NOREF) + OwnFunctions(L, cls->staticGetters, LUA_NOREF),
          OwnFunctions(L, cls->setters, LUA_NOREF) + OwnFunctions(L, cls->staticSetters, LUA_NOREF)};
}

}  // namespace luatest
