// CrossAssetBundleGroup: a resource group as scripts hold it (the argument of GameRes.CreateAsync's
// callback, the result of GameRes.GetResGroup). Groups cross as shared handles and requests as
// AssetBundleGroup.Request handles; TryLoadAsset gives its out value as a second result.
#include <memory>
#include <string_view>
#include <tuple>
#include <utility>

#include "engine/luart/lua_class.h"
#include "lua/bindings/delegation/lua_delegation.h"
#include "lua/bindings/resources/lua_bundle_values.h"
#include "lua/bindings/resources/resources_bindings.h"
#include "resources/game_res/cross_asset_bundle_group.h"

namespace qv {

namespace {

using bundle_values::AssetTypeArg;
using Group = CrossAssetBundleGroup;
using GroupPtr = std::shared_ptr<CrossAssetBundleGroup>;

// Made with make_shared because the class is registered on GroupPtr: a group built by a script
// then has the same handle type as one handed over by the host.
GroupPtr New() { return std::make_shared<Group>(); }

// The form without arguments: the default of the host member.
void UnloadAllBundles(Group& self) { self.UnloadAllBundles(); }
// The bundle-and-relative-path form of LoadAsset. It and LoadByPath each select one host overload
// by their argument lists, which gives the registration below two distinct functions to list under
// one script name.
engine::Object* LoadByBundle(Group& self, std::string_view bundleName, std::string_view relativePath,
                             AssetTypeArg type) {
  return self.LoadAsset(bundleName, relativePath, *type.type);
}
engine::Object* LoadByPath(Group& self, std::string_view fullPath, AssetTypeArg type) {
  return self.LoadAsset(fullPath, *type.type);
}
void LoadByBundleAsync(Group& self, std::string_view bundleName, std::string_view relative, AssetTypeArg type,
                       Group::AssetCallback onDone) {
  // The callback is moved into the host call, so this wrapper keeps no copy of it; whatever the
  // load reports goes straight from the group to the script's function.
  self.LoadAssetAsync(bundleName, relative, *type.type, std::move(onDone));
}
void LoadByPathAsync(Group& self, std::string_view fullPath, AssetTypeArg type, Group::AssetCallback onDone) {
  self.LoadAssetAsync(fullPath, *type.type, std::move(onDone));
}
std::tuple<bool, engine::Object*> TryLoadAsset(Group& self, std::string_view fullPath, AssetTypeArg type) {
  // Starts as null so that a miss which leaves it untouched still returns a defined pointer next
  // to the false.
  engine::Object* result = nullptr;
  const bool found = self.TryLoadAsset(fullPath, *type.type, result);
  return {found, result};
}

}  // namespace

// Names with two functions offer two argument forms: LoadAsset(fullPath, type) or
// LoadAsset(bundleName, relativePath, type), and likewise for LoadAssetAsync. UnloadAllBundles
// needs its wrapper because a default argument is not part of a C++ function pointer's type, so
// the bound member alone would still demand the argument.
void Lua_CrossAssetBundleGroup::reg(lua_State* L) {
  engine::LuaClass<GroupPtr>(L, "CrossAssetBundleGroup")
      .Constructor<&New>()
      .StaticProperty<&Group::actualLoadMode>("actualLoadMode")
      .Method<&Group::ContainsBundle>("ContainsBundle")
      .Method<&Group::IsBundleLoaded>("IsBundleLoaded")
      .Method<&Group::ContainsAsset>("ContainsAsset")
      .Method<&Group::AssertBundleExist>("AssertBundleExist")
      .Method<&Group::LoadBundleAsync>("LoadBundleAsync")
      .Method<&Group::LoadAllBundlesAsync>("LoadAllBundlesAsync")
      .Method<&Group::UnloadBundle>("UnloadBundle")
      .Method<&UnloadAllBundles, &Group::UnloadAllBundles>("UnloadAllBundles")
      .Method<&Group::LoadAllAssets>("LoadAllAssets")
      .Method<&LoadByPath, &LoadByBundle>("LoadAsset")
      .Method<&LoadByPathAsync, &LoadByBundleAsync>("LoadAssetAsync")
      .Method<&TryLoadAsset>("TryLoadAsset");
}

}  // namespace qv
