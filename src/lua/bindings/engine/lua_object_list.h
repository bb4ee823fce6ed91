// Engine objects handed to scripts as one array (a table indexed from 1). Push only.
#pragma once

#include <vector>

#include "engine/luart/lua_api_description.h"
#include "engine/luart/lua_stack.h"

namespace qv {

template <class T>
struct LuaObjectList {
  std::vector<T*> items;
};

}  // namespace qv

namespace engine {

template <class T>
struct LuaType<qv::LuaObjectList<T>> {
  static int Push(lua_State* L, const qv::LuaObjectList<T>& list) {
    lua_createtable(L, static_cast<int>(list.items.size()), 0);
    lua_Integer index = 0;
    for (T* item : list.items) {
      LuaType<T*>::Push(L, item);
      lua_rawseti(L, -2, ++index);
    }
    return 1;
  }
};

template <class T>
struct LuaDocType<qv::LuaObjectList<T>> {
  static std::string Name(LuaDocContext& c) { return LuaDocArrayOf<T>(c); }
};

}  // namespace engine
