// AssetBundleLoader: scripts hold loaders as shared handles (the group's own loaders, or loaders
// they make), so a loader keeps one identity however often it crosses. URL lists cross as
// sequence tables; the asset type of a load is the class table of a bound asset type (nil for
// any asset).
#include <memory>
#include <optional>
#include <string>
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

const std::string& BundleName(LoaderPtr& self) { return self->bundleName(); }
// As an Object: the bundle class itself is not bound for scripts.
engine::Object* Raw(LoaderPtr& self) { return self->raw(); }
bool IsLoaded(LoaderPtr& self) { return self->isLoaded(); }
float ByteSize(LoaderPtr& self) { return self->byteSize(); }

lua_values::LuaArray<std::string> GetUrls(LoaderPtr& self) { return {self->_urls}; }
void SetUrls(LoaderPtr& self, Urls urls) { self->_urls = UrlsOf(std::move(urls)); }
engine::Hash128 GetHash(LoaderPtr& self) { return self->_hash; }
void SetHash(LoaderPtr& self, const engine::Hash128& hash) { self->_hash = hash; }
int32_t GetVersion(LoaderPtr& self) { return self->_version; }
void SetVersion(LoaderPtr& self, int32_t version) { self->_version = version; }
engine::Hash128 GetRealHash(LoaderPtr& self) { return self->_realHash; }
void SetRealHash(LoaderPtr& self, const engine::Hash128& hash) { self->_realHash = hash; }
int32_t GetRealVersion(LoaderPtr& self) { return self->_realVersion; }
void SetRealVersion(LoaderPtr& self, int32_t version) { self->_realVersion = version; }

void UpdateUrl(LoaderPtr& self, Urls urls) { self->UpdateUrl(UrlsOf(std::move(urls))); }
void UpdateHash(LoaderPtr& self, const engine::Hash128& hash) { self->UpdateHash(hash); }
void UpdateVersion(LoaderPtr& self, int32_t version) { self->UpdateVersion(version); }
void UpdateSize(LoaderPtr& self, int32_t size) { self->UpdateSize(size); }
bool IsAnyVersionCached(LoaderPtr& self) { return self->IsVersionCached(); }
bool IsUrlVersionCached(LoaderPtr& self, const std::string& url) { return self->IsVersionCached(url); }
bool IsLatestLoader(LoaderPtr& self) { return self->IsLatestLoader(); }
std::shared_ptr<AssetBundleGroupRequest> LoadAsync(LoaderPtr& self, Loader::AssetCallback onDone) {
  return self->LoadAsync(std::move(onDone));
}
void Unload(LoaderPtr& self, bool unloadAll) { self->Unload(unloadAll); }
bool Contains(LoaderPtr& self, const std::string& assetPath) { return self->Contains(assetPath); }
engine::Object* LoadAsset(LoaderPtr& self, const std::string& assetPath, AssetTypeArg type) {
  return self->LoadAsset(assetPath, *type.type);
}
LuaObjectList<engine::Object> LoadAllAssets(LoaderPtr& self) { return {self->LoadAllAssets()}; }
lua_values::LuaArray<std::string> GetAllAssetNames(LoaderPtr& self) { return {self->GetAllAssetNames()}; }
// The routine handle stays on the host side: scripts learn of the end through `onDone`.
void LoadAssetAsync(LoaderPtr& self, const std::string& assetPath, AssetTypeArg type, Loader::AssetCallback onDone) {
  if (!onDone) throw engine::LuaScriptError("LoadAssetAsync: onDone is required");
  self->LoadAssetAsync(assetPath, *type.type, std::move(onDone));
}

}  // namespace

void Lua_AssetBundleLoader::reg(lua_State* L) {
  engine::LuaClass<LoaderPtr>(L, "AssetBundleLoader")
      .Constructor<&New>()
      .Property<&BundleName>("bundleName")
      .Property<&BundleName>("name")
      .Property<&Raw>("raw")
      .Property<&IsLoaded>("isLoaded")
      .Property<&ByteSize>("byteSize")
      .Property<&GetUrls, &SetUrls>("_urls")
      .Property<&GetHash, &SetHash>("_hash")
      .Property<&GetVersion, &SetVersion>("_version")
      .Property<&GetRealHash, &SetRealHash>("_realHash")
      .Property<&GetRealVersion, &SetRealVersion>("_realVersion")
      .StaticField<&Loader::wwwTimeOut>("wwwTimeOut")
      .Method<&UpdateUrl>("UpdateUrl")
      .Method<&UpdateHash>("UpdateHash")
      .Method<&UpdateVersion>("UpdateVersion")
      .Method<&UpdateSize>("UpdateSize")
      .Method<&IsAnyVersionCached, &IsUrlVersionCached>("IsVersionCached")
      .Method<&IsLatestLoader>("IsLatestLoader")
      .Method<&LoadAsync>("LoadAsync")
      .Method<&Unload>("Unload")
      .Method<&Contains>("Contains")
      .Method<&LoadAsset>("LoadAsset")
      .Method<&LoadAllAssets>("LoadAllAssets")
      .Method<&GetAllAssetNames>("GetAllAssetNames")
      .Method<&LoadAssetAsync>("LoadAssetAsync");
}

}  // namespace qv
