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
using RequestPtr = std::shared_ptr<AssetBundleGroupRequest>;

GroupPtr New() { return std::make_shared<Group>(); }

bool ContainsBundle(GroupPtr& self, std::string_view bundleName) { return self->ContainsBundle(bundleName); }
bool IsBundleLoaded(GroupPtr& self, std::string_view bundleName) { return self->IsBundleLoaded(bundleName); }
bool ContainsAsset(GroupPtr& self, std::string_view assetPath) { return self->ContainsAsset(assetPath); }
void AssertBundleExist(GroupPtr& self, std::string_view bundleName) { self->AssertBundleExist(bundleName); }
RequestPtr LoadBundleAsync(GroupPtr& self, std::string_view bundleName) { return self->LoadBundleAsync(bundleName); }
RequestPtr LoadAllBundlesAsync(GroupPtr& self) { return self->LoadAllBundlesAsync(); }
void UnloadBundle(GroupPtr& self, std::string_view bundleName, bool all) { self->UnloadBundle(bundleName, all); }
void UnloadAllBundles0(GroupPtr& self) { self->UnloadAllBundles(); }
void UnloadAllBundles1(GroupPtr& self, bool unloadAll) { self->UnloadAllBundles(unloadAll); }
void LoadAllAssets(GroupPtr& self) { self->LoadAllAssets(); }
engine::Object* LoadByBundle(GroupPtr& self, std::string_view bundleName, std::string_view relativePath,
                             AssetTypeArg type) {
  return self->LoadAsset(bundleName, relativePath, *type.type);
}
engine::Object* LoadByPath(GroupPtr& self, std::string_view fullPath, AssetTypeArg type) {
  return self->LoadAsset(fullPath, *type.type);
}
void LoadByBundleAsync(GroupPtr& self, std::string_view bundleName, std::string_view relative, AssetTypeArg type,
                       Group::AssetCallback onDone) {
  self->LoadAssetAsync(bundleName, relative, *type.type, std::move(onDone));
}
void LoadByPathAsync(GroupPtr& self, std::string_view fullPath, AssetTypeArg type, Group::AssetCallback onDone) {
  self->LoadAssetAsync(fullPath, *type.type, std::move(onDone));
}
std::tuple<bool, engine::Object*> TryLoadAsset(GroupPtr& self, std::string_view fullPath, AssetTypeArg type) {
  engine::Object* result = nullptr;
  const bool found = self->TryLoadAsset(fullPath, *type.type, result);
  return {found, result};
}

}  // namespace

void Lua_CrossAssetBundleGroup::reg(lua_State* L) {
  engine::LuaClass<GroupPtr>(L, "CrossAssetBundleGroup")
      .Constructor<&New>()
      .StaticProperty<&Group::actualLoadMode>("actualLoadMode")
      .Method<&ContainsBundle>("ContainsBundle")
      .Method<&IsBundleLoaded>("IsBundleLoaded")
      .Method<&ContainsAsset>("ContainsAsset")
      .Method<&AssertBundleExist>("AssertBundleExist")
      .Method<&LoadBundleAsync>("LoadBundleAsync")
      .Method<&LoadAllBundlesAsync>("LoadAllBundlesAsync")
      .Method<&UnloadBundle>("UnloadBundle")
      .Method<&UnloadAllBundles0, &UnloadAllBundles1>("UnloadAllBundles")
      .Method<&LoadAllAssets>("LoadAllAssets")
      .Method<&LoadByPath, &LoadByBundle>("LoadAsset")
      .Method<&LoadByPathAsync, &LoadByBundleAsync>("LoadAssetAsync")
      .Method<&TryLoadAsset>("TryLoadAsset");
}

}  // namespace qv
