// AssetBundleLoader: scripts hold loaders as shared handles (the group's own loaders, or loaders
// they make), so a loader keeps one identity however often it crosses. URL lists cross as
// sequence tables; the asset type of a load is the class table of a bound asset type (nil for
// any asset).
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/hash128.h"
#include "engine/luart/lua_class.h"
#include "engine/luart/script_error.h"
#include "lua/bindings/delegation/lua_delegation.h"
#include "lua/bindings/engine/lua_object_list.h"
#include "lua/bindings/resources/lua_bundle_values.h"
#include "lua/bindings/resources/resources_bindings.h"
#include "lua/bindings/services/lua_values.h"
#include "resources/bundles/asset_bundle_loader.h"

namespace qv {

namespace {

using Loader = AssetBundleLoader;
using LoaderPtr = std::shared_ptr<AssetBundleLoader>;
using Urls = std::optional<lua_values::LuaArray<std::string>>;
using bundle_values::AssetTypeArg;
using bundle_values::VersionOrHash;

std::vector<std::string> UrlsOf(Urls urls) { return urls ? std::move(urls->items) : std::vector<std::string>(); }

LoaderPtr New(std::string bundleName, VersionOrHash versionOrHash, Urls urls) {
  if (versionOrHash.hash)
    return std::make_shared<Loader>(std::move(bundleName), *versionOrHash.hash, UrlsOf(std::move(urls)));
  return std::make_shared<Loader>(std::move(bundleName), versionOrHash.version, UrlsOf(std::move(urls)));
}

// As an Object: the bundle class itself is not bound for scripts.
engine::Object* Raw(Loader& self) { return self.raw(); }
lua_values::LuaArray<std::string> GetUrls(Loader& self) { return {self._urls}; }
void SetUrls(Loader& self, Urls urls) { self._urls = UrlsOf(std::move(urls)); }
void UpdateUrl(Loader& self, Urls urls) { self.UpdateUrl(UrlsOf(std::move(urls))); }
engine::Object* LoadAsset(Loader& self, const std::string& assetPath, AssetTypeArg type) {
  return self.LoadAsset(assetPath, *type.type);
}
LuaObjectList<engine::Object> LoadAllAssets(Loader& self) { return {self.LoadAllAssets()}; }
lua_values::LuaArray<std::string> GetAllAssetNames(Loader& self) { return {self.GetAllAssetNames()}; }
// The routine handle stays on the host side: scripts learn of the end through `onDone`.
void LoadAssetAsync(Loader& self, const std::string& assetPath, AssetTypeArg type, Loader::AssetCallback onDone) {
  if (!onDone) throw engine::LuaScriptError("LoadAssetAsync: onDone is required");
  self.LoadAssetAsync(assetPath, *type.type, std::move(onDone));
}

}  // namespace

void Lua_AssetBundleLoader::reg(lua_State* L) {
  engine::LuaClass<LoaderPtr>(L, "AssetBundleLoader")
      .Constructor<&New>()
      .Property<&Loader::bundleName>("bundleName")
      .Property<&Loader::name>("name")
      .Property<&Raw>("raw")
      .Property<&Loader::isLoaded>("isLoaded")
      .Property<&Loader::byteSize>("byteSize")
      .Property<&GetUrls, &SetUrls>("_urls")
      .Field<&Loader::_hash>("_hash")
      .Field<&Loader::_version>("_version")
      .Field<&Loader::_realHash>("_realHash")
      .Field<&Loader::_realVersion>("_realVersion")
      .StaticField<&Loader::wwwTimeOut>("wwwTimeOut")
      .Method<&UpdateUrl>("UpdateUrl")
      .Method<&Loader::UpdateHash>("UpdateHash")
      .Method<&Loader::UpdateVersion>("UpdateVersion")
      .Method<&Loader::UpdateSize>("UpdateSize")
      .Method<engine::LuaForm<bool() const>(&Loader::IsVersionCached),
              engine::LuaForm<bool(std::string_view) const>(&Loader::IsVersionCached)>("IsVersionCached")
      .Method<&Loader::IsLatestLoader>("IsLatestLoader")
      .Method<&Loader::LoadAsync>("LoadAsync")
      .Method<&Loader::Unload>("Unload")
      .Method<&Loader::Contains>("Contains")
      .Method<&LoadAsset>("LoadAsset")
      .Method<&LoadAllAssets>("LoadAllAssets")
      .Method<&GetAllAssetNames>("GetAllAssetNames")
      .Method<&LoadAssetAsync>("LoadAssetAsync");
}

}  // namespace qv
