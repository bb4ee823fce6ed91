// AssetBundle: a loaded bundle of the engine, as the resource loaders hand it out. Assets are
// loaded through the loaders (GameResLoader, GameRes); scripts ask a bundle what it holds.
#include "engine/assets/asset_bundle.h"

#include <string_view>

#include "engine/luart/lua_class.h"
#include "lua/bindings/engine/engine_bindings.h"

namespace qv {

namespace {

bool Contains(engine::AssetBundle& self, std::string_view path) { return self.Contains(path); }

}  // namespace

void Lua_AssetBundle::reg(lua_State* L) {
  engine::LuaClass<engine::AssetBundle>(L, "AssetBundle").Base<engine::Object>().Method<&Contains>("Contains");
}

}  // namespace qv
