// Script forms of the plain values the service wrappers exchange with scripts (byte arrays are
// the runtime's ByteArray objects, see engine/luart/lua_byte_array.h):
//   LuaArray<T>   arrays as sequence tables indexed from 1 (read and push)
//   LuaObjectText any script value as the text a log line or a stored value shows
// Reads throw LuaScriptError for values that do not fit; the bound call turns that into a
// script error. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "engine/luart/lua_api.h"
#include "engine/luart/lua_api_description.h"
#include "engine/luart/lua_stack.h"
#include "engine/luart/script_error.h"

namespace qv::lua_values {

template <class T>
struct LuaArray {
  std::vector<T> items;
};

struct LuaObjectText {
  std::string text;
};

// A shared record for scripts: nil when there is none (an empty handle would reach scripts as an
// object whose every use fails).
template <class T>
std::optional<std::shared_ptr<T>> NilIfEmpty(std::shared_ptr<T> record) {
  if (!record) return std::nullopt;
  return record;
}

// Sets `table[name] = value` on the table on top of the stack (records pushed as tables).
template <class V>
void SetField(lua_State* L, const char* name, const V& value) {
  engine::LuaPush(L, value);
  lua_setfield(L, -2, name);
}

}  // namespace qv::lua_values

namespace engine {

template <class T>
struct LuaType<qv::lua_values::LuaArray<T>> {
  // A table whose first element (if any) reads as T: enough to tell an array from the other
  // forms an overloaded member takes.
  static bool Is(lua_State* L, int i) {
    if (!lua_istable(L, i)) return false;
    lua_rawgeti(L, i, 1);
    const bool fits = lua_isnil(L, -1) || LuaType<T>::Is(L, -1);
    lua_pop(L, 1);
    return fits;
  }
  static qv::lua_values::LuaArray<T> Read(lua_State* L, int i) {
    if (!lua_istable(L, i)) ThrowArgTypeError(L, i, "table");
    const int table = lua_absindex(L, i);
    const lua_Integer n = static_cast<lua_Integer>(lua_rawlen(L, table));
    qv::lua_values::LuaArray<T> out;
    out.items.reserve(static_cast<size_t>(n));
    for (lua_Integer k = 1; k <= n; ++k) {
      lua_rawgeti(L, table, k);
      out.items.push_back(LuaType<T>::Read(L, lua_gettop(L)));
      lua_pop(L, 1);
    }
    return out;
  }
  static int Push(lua_State* L, const qv::lua_values::LuaArray<T>& v) {
    lua_createtable(L, static_cast<int>(v.items.size()), 0);
    lua_Integer k = 0;
    for (const T& item : v.items) {
      LuaPush(L, item);
      lua_rawseti(L, -2, ++k);
    }
    return 1;
  }
};

template <>
struct LuaType<qv::lua_values::LuaObjectText> {
  static bool Is(lua_State*, int) { return true; }
  // nil (or nothing) is the empty text; strings and numbers are their text; booleans "true" and
  // "false"; other values their type name. No metamethod runs: a read never raises.
  static qv::lua_values::LuaObjectText Read(lua_State* L, int i) {
    switch (lua_type(L, i)) {
      case LUA_TNONE:
      case LUA_TNIL:
        return {};
      case LUA_TSTRING: {
        size_t n = 0;
        const char* s = lua_tolstring(L, i, &n);
        return {std::string(s, n)};
      }
      case LUA_TNUMBER:
        // A copy's text: the argument itself stays a number.
        return {lua_detail::NumberText(L, i)};
      case LUA_TBOOLEAN:
        return {lua_toboolean(L, i) != 0 ? "true" : "false"};
      default:
        return {luaL_typename(L, i)};
    }
  }
};

template <class T>
struct LuaDocType<qv::lua_values::LuaArray<T>> {
  static std::string Name(LuaDocContext& c) { return LuaDocArrayOf<T>(c); }
};
template <>
struct LuaDocType<qv::lua_values::LuaObjectText> {
  static std::string Name(LuaDocContext&) { return "any"; }
};

}  // namespace engine
