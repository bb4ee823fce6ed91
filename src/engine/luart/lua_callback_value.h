// The forms in which scripts hand over callbacks: a function (set it), nil (clear), a table
// {"+=", f} (add f) or {anything else, f} (remove f), or a userdata wrapping a host callback.
// Main thread only.
#pragma once

#include <string_view>

#include "engine/luart/lua_ref.h"
#include "engine/luart/lua_stack.h"

namespace engine {

// What a holder does with the callback: the codes scripts and bound members agree on.
enum class LuaCallbackOp { Set = 0, Add = 1, Remove = 2 };

struct LuaCallbackValue {
  LuaCallbackOp op = LuaCallbackOp::Set;
  LuaFunction function;   // empty for nil and for userdata
  int userdataIndex = 0;  // stack index of a userdata value (read it as a host object), else 0
};

template <>
struct LuaType<LuaCallbackValue> {
  static bool Is(lua_State* L, int i) {
    const int t = lua_type(L, i);
    return t == LUA_TNIL || t == LUA_TFUNCTION || t == LUA_TTABLE || t == LUA_TUSERDATA;
  }
  // Anything but nil, a function, a table or a full userdata fails with "expect valid Delegate";
  // a table whose element 2 is no function fails the function check.
  static LuaCallbackValue Read(lua_State* L, int i) {
    LuaCallbackValue out;
    switch (lua_type(L, i)) {
      case LUA_TNIL:
        return out;
      case LUA_TFUNCTION:
        out.function = LuaFunction::At(L, i);
        return out;
      case LUA_TUSERDATA:
        out.userdataIndex = lua_absindex(L, i);
        return out;
      case LUA_TTABLE: {
        // Compared without making the text "+=": a read must not allocate in the state.
        lua_rawgeti(L, i, 1);
        size_t n = 0;
        const char* first = lua_type(L, -1) == LUA_TSTRING ? lua_tolstring(L, -1, &n) : nullptr;
        const bool add = first != nullptr && std::string_view(first, n) == "+=";
        out.op = add ? LuaCallbackOp::Add : LuaCallbackOp::Remove;
        lua_pop(L, 1);
        lua_rawgeti(L, i, 2);
        const bool isFunction = lua_isfunction(L, -1);
        if (isFunction) out.function = LuaFunction::At(L, -1);
        lua_pop(L, 1);
        if (!isFunction) ThrowArgTypeError(L, i, "function");
        return out;
      }
      default:
        throw LuaScriptError("expect valid Delegate");
    }
  }
};

}  // namespace engine
