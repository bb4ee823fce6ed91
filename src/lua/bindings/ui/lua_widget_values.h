// Script values of the widgets' bindings: a widget's "any object" slot holds the script value
// as a reference (nil empties it, and anything else that is stored reads back as nil); event
// data reaches scripts as copies (see widget_values_binding.cpp). Main thread only.
#pragma once

#include <any>

#include "engine/luart/lua_ref.h"
#include "engine/luart/lua_stack.h"

namespace engine {

template <>
struct LuaType<std::any> {
  static bool Is(lua_State*, int) { return true; }
  static std::any Read(lua_State* L, int i) {
    if (lua_isnoneornil(L, i)) return {};
    return LuaRef::At(L, i);
  }
  static int Push(lua_State* L, const std::any& v) {
    if (const LuaRef* ref = std::any_cast<LuaRef>(&v)) {
      ref->Push(L);
    } else {
      lua_pushnil(L);
    }
    return 1;
  }
};

}  // namespace engine
