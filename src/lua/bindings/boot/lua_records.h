// A packaged bundle entry as scripts see it: a table with the fields of GameAssetBundle
// (bundleName, manifestName, hash, size, isOnlyInPackage). Read from such a table (missing
// fields read as their defaults) and pushed as a fresh one.
#pragma once

#include <string>

#include "boot/settings/game_bundle_setting.h"
#include "engine/luart/lua_api_description.h"
#include "engine/luart/lua_ref.h"
#include "engine/luart/lua_stack.h"
#include "lua/bindings/services/lua_values.h"

namespace engine {

template <>
struct LuaType<qv::GameAssetBundle> {
  static bool Is(lua_State* L, int i) { return lua_istable(L, i); }
  static qv::GameAssetBundle Read(lua_State* L, int i) {
    if (!lua_istable(L, i)) ThrowArgTypeError(L, i, "table");
    const LuaTable table = LuaTable::At(L, i);
    qv::GameAssetBundle out;
    out.bundleName = table.Get<std::string>("bundleName").value_or("");
    out.manifestName = table.Get<std::string>("manifestName").value_or("");
    out.hash = table.Get<std::string>("hash").value_or("");
    out.size = table.Get<int>("size").value_or(0);
    out.isOnlyInPackage = table.Get<bool>("isOnlyInPackage").value_or(false);
    return out;
  }
  static int Push(lua_State* L, const qv::GameAssetBundle& v) {
    using qv::lua_values::SetField;
    lua_createtable(L, 0, 5);
    SetField(L, "bundleName", v.bundleName);
    SetField(L, "manifestName", v.manifestName);
    SetField(L, "hash", v.hash);
    SetField(L, "size", v.size);
    SetField(L, "isOnlyInPackage", v.isOnlyInPackage);
    return 1;
  }
};

// Scripts see these as plain tables.
template <>
struct LuaDocType<qv::GameAssetBundle> {
  static std::string Name(LuaDocContext&) { return "table"; }
};

}  // namespace engine
