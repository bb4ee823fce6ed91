// Script forms of the values the bundle wrappers take:
//   VersionOrHash  an integer version or a Hash128 value (the two loader constructors)
//   AssetTypeArg   the asset type of a load: nil (any asset) or the class table of a bound asset
//                  type (TextAsset, Template, Texture2D, Sprite, Object)
// Reads throw LuaScriptError for values that do not fit. Main thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/assets/asset_type.h"
#include "engine/assets/hash128.h"
#include "engine/assets/sprite.h"
#include "engine/assets/text_asset.h"
#include "engine/assets/texture2d.h"
#include "engine/core/template.h"
#include "engine/luart/lua_api.h"
#include "engine/luart/lua_api_description.h"
#include "engine/luart/lua_class.h"
#include "engine/luart/lua_stack.h"
#include "engine/luart/script_error.h"

namespace qv::bundle_values {

struct VersionOrHash {
  int32_t version = -1;
  std::optional<engine::Hash128> hash;
};

struct AssetTypeArg {
  const engine::AssetType* type = &engine::AssetType::Any();
};

}  // namespace qv::bundle_values

namespace engine {

template <>
struct LuaType<qv::bundle_values::VersionOrHash> {
  static bool Is(lua_State* L, int i) { return LuaType<int32_t>::Is(L, i) || LuaType<Hash128>::Is(L, i); }
  static qv::bundle_values::VersionOrHash Read(lua_State* L, int i) {
    qv::bundle_values::VersionOrHash out;
    if (LuaType<Hash128>::Is(L, i)) {
      out.hash = LuaType<Hash128>::Read(L, i);
    } else {
      out.version = LuaType<int32_t>::Read(L, i);
    }
    return out;
  }
};

template <>
struct LuaType<qv::bundle_values::AssetTypeArg> {
  static bool Is(lua_State* L, int i) { return lua_isnoneornil(L, i) || lua_istable(L, i); }
  static qv::bundle_values::AssetTypeArg Read(lua_State* L, int i) {
    const int index = lua_absindex(L, i);
    if (lua_isnoneornil(L, index) || LuaIsClassTable<Object>(L, index)) return {&AssetType::Any()};
    if (LuaIsClassTable<TextAsset>(L, index)) return {&AssetType::Of<TextAsset>()};
    if (LuaIsClassTable<Template>(L, index)) return {&AssetType::Of<Template>()};
    if (LuaIsClassTable<Texture2D>(L, index)) return {&AssetType::Of<Texture2D>()};
    if (LuaIsClassTable<Sprite>(L, index)) return {&AssetType::Of<Sprite>()};
    throw LuaScriptError("bad argument #" + std::to_string(i) + " (asset type expected)");
  }
};

// Scripts pass the class table of a bound asset type, or nil for any asset.
template <>
struct LuaDocType<qv::bundle_values::AssetTypeArg> {
  static std::string Name(LuaDocContext&) { return "table|nil"; }
};

}  // namespace engine
