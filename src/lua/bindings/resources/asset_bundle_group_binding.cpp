// AssetBundleGroup and its request handle AssetBundleGroup.Request. Requests cross as shared
// handles, so that a script sees the progress and outcome of the very request the host
// completes. Loaders cross as in lua_asset_bundle_loader.cpp.
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/luart/lua_class.h"
#include "lua/bindings/delegation/lua_delegation.h"
#include "lua/bindings/resources/resources_bindings.h"
#include "lua/bindings/services/lua_values.h"
#include "resources/bundles/asset_bundle_group.h"

namespace qv {

namespace {

using Group = AssetBundleGroup;
using RequestPtr = std::shared_ptr<AssetBundleGroupRequest>;
using LoaderPtr = std::shared_ptr<AssetBundleLoader>;
using Texts = lua_values::LuaArray<std::string>;
using Loaders = lua_values::LuaArray<LoaderPtr>;

// Turns an optional script list into the plain vector the host calls take. An absent list becomes
// an empty vector, so the host sees no difference between a list left out and one with no entries.
// The parameter is taken by value and callers move into it, so the strings travel through without
// being copied.
std::vector<std::string> ItemsOf(std::optional<Texts> texts) {
  return texts ? std::move(texts->items) : std::vector<std::string>();
}

// --- group --------------------------------------------------------------------------------------

Group* CreateManager(const std::string& manifestName, std::optional<Texts> urls) {
  // The list is converted before the host call, so a script may leave the URLs out;
  // SetupManifestConfig does the same for a group that already exists.
  return Group::CreateManager(manifestName, ItemsOf(std::move(urls)));
}
void SetupManifestConfig(Group& self, const std::string& manifestName, std::optional<Texts> urls) {
  self.SetupManifestConfig(manifestName, ItemsOf(std::move(urls)));
}
LoaderPtr ManifestLoader(Group& self) { return self.manifestLoader(); }
Texts LoadedBundleNames(Group& self) { return {self.loadedBundleNames()}; }
LoaderPtr GetBundleLoader(Group& self, const std::string& bundleName) { return self.GetBundleLoader(bundleName); }
std::optional<LoaderPtr> GetBundleLoaderWithMainName(Group& self, const std::string& mainName) {
  // A null handle becomes an empty optional here, so a name without a loader reads as no value
  // rather than as a loader object wrapped around null. GetBundleLoader does no such conversion
  // and hands on whatever handle the group returns.
  LoaderPtr loader = self.GetBundleLoaderWithMainName(mainName);
  return loader ? std::optional<LoaderPtr>(std::move(loader)) : std::nullopt;
}
Loaders GetAllBundleLoaders(Group& self) { return {self.GetAllBundleLoaders()}; }
bool ContainsBundleLoader(Group& self, const std::string& bundleName) { return self.ContainsBundleLoader(bundleName); }
// The out parameter comes back as a second result.
std::tuple<bool, std::string> Contains(Group& self, const std::string& filepath) {
  // The host fills this local through a reference, so the call has to finish before the pair is
  // built. Both results are returned whether or not the path was found; a script should test the
  // first before using the second.
  std::string bundleName;
  const bool found = self.Contains(filepath, bundleName);
  return {found, bundleName};
}
void UnloadBundle(Group& self, const std::string& bundleName, bool unloadAll) {
  self.UnloadBundle(bundleName, unloadAll);
}
void RemoveBundleLoader(Group& self, std::optional<LoaderPtr> loader) {
  // An absent loader makes the call a no-op instead of an error, so a script can pass on the
  // result of GetBundleLoaderWithMainName without testing it first.
  if (loader) self.RemoveBundleLoader(*loader);
}
// This and the next function share the script name LoadManifest and differ only in the trailing
// hash: LoadManifest(variants, 3) fits this form, LoadManifest(variants, 3, hashCode) the other.
// The request they return is the group's own shared handle, not a copy.
RequestPtr LoadManifestByVersion(Group& self, std::optional<Texts> variants, int32_t version) {
  return self.LoadManifest(ItemsOf(std::move(variants)), version);
}
RequestPtr LoadManifestByHash(Group& self, std::optional<Texts> variants, int32_t version,
                              const std::string& hashCode) {
  return self.LoadManifest(ItemsOf(std::move(variants)), version, hashCode);
}
Loaders GetUncachedLoaders(Group& self) { return {self.GetUncachedLoaders()}; }
// A copy of the manifest as the group read it, or nil before a manifest.
std::optional<Group::AssetBundleManifestWrapper> Manifest(Group& self) {
  // The host gives a pointer that is null while there is no manifest, so it is tested before being
  // dereferenced. Each read of the property builds another wrapper object, so a script that needs
  // several lookups does better to keep the one it got.
  const Group::AssetBundleManifestWrapper* manifest = self.manifest();
  return manifest != nullptr ? std::optional(*manifest) : std::nullopt;
}

// --- manifest -----------------------------------------------------------------------------------

using ManifestWrapper = Group::AssetBundleManifestWrapper;
Texts GetAllAssetBundles(ManifestWrapper& self) { return {self.GetAllAssetBundles()}; }
Texts GenerateBundleNames(ManifestWrapper& self) { return {self.GenerateBundleNames()}; }

// --- request ------------------------------------------------------------------------------------

RequestPtr NewRequest() { return std::make_shared<AssetBundleGroupRequest>(); }

}  // namespace

// Members whose arguments and results need no conversion are bound straight from Group; the free
// functions above stand in where a list is optional, a result must become an array, an out
// parameter is returned or an overload has to be picked. A wrapper used as a method or property
// takes Group& first, while one used as a static, such as CreateManager, does not.
void Lua_AssetBundleGroup::reg(lua_State* L) {
  engine::LuaClass<Group>(L, "AssetBundleGroup")
      .Base<engine::Behaviour>()
      .Static<&CreateManager>("CreateManager")
      .Static<&Group::GetManager>("GetManager")
      .Static<&Group::GetOrCreateManager>("GetOrCreateManager")
      .Static<&Group::RemoveManager>("RemoveManager")
      .Method<&SetupManifestConfig>("SetupManifestConfig")
      .Property<&ManifestLoader>("manifestLoader")
      .Property<&Manifest>("manifest")
      .Property<&Group::manifestName>("manifestName")
      .Property<&LoadedBundleNames>("loadedBundleNames")
      .Method<&GetBundleLoader>("GetBundleLoader")
      .Method<&GetBundleLoaderWithMainName>("GetBundleLoaderWithMainName")
      .Method<&GetAllBundleLoaders>("GetAllBundleLoaders")
      .Method<&ContainsBundleLoader>("ContainsBundleLoader")
      .Method<&Contains>("Contains")
      .Method<&UnloadBundle>("UnloadBundle")
      .Method<&Group::UnloadAll>("UnloadAll")
      .Method<&RemoveBundleLoader>("RemoveBundleLoader")
      .Method<&LoadManifestByVersion, &LoadManifestByHash>("LoadManifest")
      .Method<&Group::LoadAllAssetBundles>("LoadAllAssetBundles")
      .Method<&Group::LoadAllAssets>("LoadAllAssets")
      .Method<&Group::CheckIsAllAssetBundlesCached>("CheckIsAllAssetBundlesCached")
      .Method<&Group::CheckIsAllAssetBundlesLatest>("CheckIsAllAssetBundlesLatest")
      .Method<&GetUncachedLoaders>("GetUncachedLoaders")
      .Method<&Group::UpgradeAssetBundles>("UpgradeAssetBundles");
}

void Lua_AssetBundleGroup_Request::reg(lua_State* L) {
  using R = AssetBundleGroupRequest;
  // The class is registered on the shared pointer while its members are named from the request
  // itself, so requests made by NewRequest and those returned by LoadManifest are the same script
  // type. onDone has no getter: a script can set the callback but not read it back. value and
  // keepWaiting have no setter.
  engine::LuaClass<RequestPtr>(L, "AssetBundleGroup.Request")
      .Constructor<&NewRequest>()
      .Property<&R::value>("value")
      .Property<nullptr, &LuaCallbackSetter<&R::onDone>>("onDone")
      .Field<&R::progress>("progress")
      .Field<&R::userValue>("userValue")
      .Field<&R::isAssetCached>("isAssetCached")
      .Field<&R::assetSize>("assetSize")
      .Field<&R::assetProgress>("assetProgress")
      .Field<&R::assetName>("assetName")
      .Field<&R::isDone>("isDone")
      .Field<&R::success>("success")
      .Property<&R::keepWaiting>("keepWaiting")
      .Method<&R::NotifyDone>("NotifyDone")
      .Method<&R::WaitUntilDone>("WaitUntilDone");
}

void Lua_AssetBundleGroup_AssetBundleManifestWrapper::reg(lua_State* L) {
  // Registered by value, to match the copy that the group's manifest property returns. No
  // constructor is bound here, so scripts get a wrapper from that property.
  engine::LuaClass<ManifestWrapper>(L, "AssetBundleGroup.AssetBundleManifestWrapper")
      .Method<&GetAllAssetBundles>("GetAllAssetBundles")
      .Method<&GenerateBundleNames>("GenerateBundleNames")
      .Method<&ManifestWrapper::GetAssetBundleHash>("GetAssetBundleHash")
      .Method<&ManifestWrapper::FindBundleNameWithVariant>("FindBundleNameWithVariant");
}

}  // namespace qv
