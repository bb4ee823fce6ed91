// GameRes: the scripts' resource facade. Groups cross as CrossAssetBundleGroup handles (see
// lua_cross_asset_bundle_group.cpp), variant lists as sequence tables, asset types as the class
// tables of bound asset types (nil for any asset) and load modes as their numbers.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/luart/lua_class.h"
#include "lua/bindings/delegation/lua_delegation.h"
#include "lua/bindings/resources/lua_bundle_values.h"
#include "lua/bindings/resources/resources_bindings.h"
#include "lua/bindings/services/lua_values.h"
#include "resources/game_res/game_res.h"

namespace qv {

namespace {

using bundle_values::AssetTypeArg;
using GroupPtr = GameRes::GroupPtr;
using Texts = lua_values::LuaArray<std::string>;

// Publishes GameRes to Lua, mostly as static functions on the class table. The adapters cover the
// places where script and host forms differ: an optional argument, an empty group handle that has
// to become nil, and an asset type that arrives as a class table. They keep no state of their own;
// each one converts its arguments and forwards to the matching GameRes call, and reg ties them to
// script names.
GameRes* Instance() { return GameRes::INSTANCE(); }

void CreateAsync2(const std::string& manifestName, GameRes::GroupCallback onDone) {
  GameRes::CreateAsync(manifestName, std::move(onDone));
}
void CreateAsync3(const std::string& manifestName, GameRes::GroupCallback onDone,
                  std::optional<Texts> varientParttern) {
  // A missing or nil pattern list becomes an empty vector, the same value an empty table gives.
  GameRes::CreateAsync(manifestName, std::move(onDone),
                       varientParttern ? std::move(varientParttern->items) : std::vector<std::string>());
}
// None reaches scripts as nil.
std::optional<GroupPtr> GetResGroup(std::string_view manifest) {
  GroupPtr group = GameRes::GetResGroup(manifest);
  // Testing the handle keeps an empty one from reaching scripts as a group object.
  return group ? std::optional<GroupPtr>(std::move(group)) : std::nullopt;
}
// The dereference relies on AssetTypeArg holding a valid pointer: it starts at AssetType::Any(),
// and its reader either stores the address of a known type or throws.
engine::Object* LoadByPath(std::string_view fullPath, AssetTypeArg type) { return GameRes::Load(fullPath, *type.type); }
engine::Object* LoadByBundle(std::string_view bundleName, std::string_view relativePath, AssetTypeArg type) {
  return GameRes::Load(bundleName, relativePath, *type.type);
}
void LoadAsync(std::string_view fullPath, AssetTypeArg type, GameRes::AssetCallback onDone) {
  GameRes::LoadAsync(fullPath, *type.type, std::move(onDone));
}

}  // namespace

void Lua_GameRes::reg(lua_State* L) {
  // loadMode has no getter and actualLoadMode no setter, so scripts write one name and read the
  // other.
  engine::LuaClass<GameRes>(L, "GameRes")
      .Base<engine::Behaviour>()
      .StaticProperty<&Instance>("INSTANCE")
      .Static<&GameRes::Destroy>("Destroy")
      .Static<&CreateAsync3, &CreateAsync2>("CreateAsync")
      .Static<&GameRes::ContainsResGroup>("ContainsResGroup")
      .Static<&GetResGroup>("GetResGroup")
      .Static<&GameRes::UnloadResGroup>("UnloadResGroup")
      .Static<&LoadByPath, &LoadByBundle>("Load")
      .Static<&LoadAsync>("LoadAsync")
      .Static<&GameRes::RunCoroutine>("RunCoroutine")
      .StaticProperty<nullptr, &GameRes::set_loadMode>("loadMode")
      .StaticProperty<&GameRes::actualLoadMode>("actualLoadMode")
      .Field<&GameRes::defaultResFolder>("defaultResFolder")
      .Method<&GameRes::LoadResourcesAysnc>("LoadResourcesAysnc");
}

}  // namespace qv
