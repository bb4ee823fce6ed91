// GameAsyncRes: the register of on-demand bundles. Scripts read records as table copies and hand
// in the asset table as a script table whose keys and values are texts (numbers count as their
// text; other entries are passed over).
#include <optional>
#include <string>
#include <string_view>

#include "engine/luart/lua_class.h"
#include "engine/luart/lua_ref.h"
#include "lua/bindings/resources/resources_bindings.h"
#include "lua/bindings/services/lua_values.h"
#include "resources/downloads/game_async_res.h"

namespace qv {

namespace {

// A string, or a number read as its text.
struct ConfigText {
  std::string text;
};

}  // namespace

}  // namespace qv

namespace engine {

template <>
struct LuaType<qv::ConfigText> {
  static bool Is(lua_State* L, int i) {
    const int type = lua_type(L, i);
    return type == LUA_TSTRING || type == LUA_TNUMBER;
  }
  static qv::ConfigText Read(lua_State* L, int i) {
    // Converts a copy: a key under traversal must stay a number.
    if (lua_type(L, i) == LUA_TNUMBER) return {lua_detail::NumberText(L, i)};
    size_t n = 0;
    const char* s = lua_tolstring(L, i, &n);
    return {std::string(s, n)};
  }
};

}  // namespace engine

namespace qv {

namespace {

void InitBundleConfig(const engine::LuaTable& luaConfig) {
  if (!luaConfig.valid()) {
    GameAsyncRes::InitBundleConfig(std::nullopt);
    return;
  }
  GameAsyncRes::BundleConfig config;
  for (auto& [asset, bundle] : luaConfig.Pairs<ConfigText, ConfigText>())
    config.emplace_back(std::move(asset.text), std::move(bundle.text));
  GameAsyncRes::InitBundleConfig(config);
}

lua_values::LuaArray<GameAsyncRes::InfoPtr> GetAll() { return {GameAsyncRes::GetAll()}; }
std::optional<GameAsyncRes::InfoPtr> Get(std::string_view assetName) {
  return lua_values::NilIfEmpty(GameAsyncRes::Get(assetName));
}

}  // namespace

void Lua_GameAsyncRes::reg(lua_State* L) {
  engine::LuaClass<GameAsyncRes>(L, "GameAsyncRes")
      .Static<&GameAsyncRes::Init>("Init")
      .Static<&InitBundleConfig>("InitBundleConfig")
      .Static<&GameAsyncRes::GetAsyncBundleName>("GetAsyncBundleName")
      .Static<&Get>("Get")
      .Static<&GetAll>("GetAll")
      .Static<&GameAsyncRes::IsAssetLoaded>("IsAssetLoaded")
      .Static<&GameAsyncRes::OnAsyncResDownloadSuccess>("OnAsyncResDownloadSuccess")
      .Static<&GameAsyncRes::IsAsyncEnable>("IsAsyncEnable");
}

}  // namespace qv
