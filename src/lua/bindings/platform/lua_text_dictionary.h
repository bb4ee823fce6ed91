// Lua tables as the platform calls take them: a text-to-text dictionary of the table's entries in
// its iteration order, keys and values in their text form (strings and numbers). A nil table,
// or one holding a key or value of another kind, converts to an absent dictionary, so that the
// call fails inside its own catch-all rather than as a script error. Main thread only.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/luart/lua_api.h"
#include "engine/luart/lua_api_description.h"
#include "engine/luart/lua_stack.h"
#include "lua/bindings/services/lua_values.h"
#include "platform/text_dictionary.h"

namespace engine {

template <>
struct LuaType<qv::TextDictionary> {
  static bool Is(lua_State* L, int i) { return lua_isnoneornil(L, i) || lua_istable(L, i); }
  static qv::TextDictionary Read(lua_State* L, int i) {
    if (!lua_istable(L, i)) return qv::TextDictionary();
    const int table = lua_absindex(L, i);
    std::vector<qv::TextDictionary::Entry> entries;
    bool convertible = true;
    lua_pushnil(L);
    while (lua_next(L, table) != 0) {
      if (convertible) {
        convertible = IsText(L, -2) && IsText(L, -1);
        if (convertible) entries.emplace_back(TextOf(L, -2), TextOf(L, -1));
      }
      lua_pop(L, 1);
    }
    return convertible ? qv::TextDictionary(std::move(entries)) : qv::TextDictionary();
  }

 private:
  static bool IsText(lua_State* L, int i) {
    const int type = lua_type(L, i);
    return type == LUA_TSTRING || type == LUA_TNUMBER;
  }
  // Read from a copy, so that a key under traversal stays a number.
  static std::string TextOf(lua_State* L, int i) { return LuaType<qv::lua_values::LuaObjectText>::Read(L, i).text; }
};

// Scripts see these as plain tables.
template <>
struct LuaDocType<qv::TextDictionary> {
  static std::string Name(LuaDocContext&) { return "table"; }
};

}  // namespace engine
