// GameResLoader: the resource loader service. Lists of texts cross as sequence tables, the
// per-bundle maps as tables (lua_res_maps.h), asset types as the class tables of bound asset
// types (nil for any asset) and load modes as their numbers.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/luart/lua_class.h"
#include "engine/luart/lua_ref.h"
#include "lua/bindings/delegation/lua_delegation.h"
#include "lua/bindings/resources/lua_bundle_values.h"
#include "lua/bindings/resources/lua_res_maps.h"
#include "lua/bindings/resources/resources_bindings.h"
#include "lua/bindings/services/lua_lists.h"
#include "lua/bindings/services/lua_values.h"
#include "resources/game_res_loader.h"

namespace qv {

namespace {

using bundle_values::AssetTypeArg;
using Mode = GameResLoadMode;
using TextArray = lua_values::LuaArray<std::string>;
using Done = GameResLoader::LoadDoneCallback;
using AssetDone = GameResLoader::AssetLoadDoneCallback;
// The manifest callback as scripts take it: the bundle names arrive as a sequence table.
using ManifestDone = Callback<void(bool, std::optional<TextArray>)>;

// Connects scripts to GameResLoader by turning Lua tables into the lists and shared maps the
// loader takes, and its results back into tables. A digit at the end of an adapter's name counts
// the script arguments after self, and such variants are registered together under one script
// name. Absent values stay distinct from empty ones in the hash and URL maps and in the optional
// lists: nil becomes a null pointer or nullopt, while an empty table becomes an empty container.
// Loading state stays in the loader; the adapters hold none.
std::shared_ptr<const GameResLoader::ResHashes> SharedHashes(const engine::LuaTable& table) {
  std::optional<GameResLoader::ResHashes> hashes = res_maps::HashesOf(table);
  return hashes ? std::make_shared<const GameResLoader::ResHashes>(std::move(*hashes)) : nullptr;
}
// UrlsOf orders each bundle's URLs by integer key and closes gaps, so {b = {[3] = "y", [1] = "x"}}
// yields x, y for b. The result is const and shared, so it can be passed along without copying the
// map again.
std::shared_ptr<const GameResLoader::ResUrls> SharedUrls(const engine::LuaTable& table) {
  std::optional<GameResLoader::ResUrls> urls = res_maps::UrlsOf(table);
  return urls ? std::make_shared<const GameResLoader::ResUrls>(std::move(*urls)) : nullptr;
}
std::optional<std::vector<std::string>> ItemsOf(std::optional<TextArray> list) {
  // nil stays nullopt here, whereas an empty table goes on to return an empty vector.
  if (!list) return std::nullopt;
  return std::move(list->items);
}

GameResLoader* Instance() { return GameResLoader::INSTANCE(); }

void LoadAssetBundle7(GameResLoader& self, const std::string& bundleName, const std::string& manifestName,
                      const std::string& hash, TextArray urls, bool isLoadFromPackage, Done onLoadDone, Mode mode) {
  // urls was taken by value, so its items can be moved out without touching anything the caller
  // still holds.
  self.LoadAssetBundle(bundleName, manifestName, hash, std::move(urls.items), isLoadFromPackage, std::move(onLoadDone),
                       mode);
}
void LoadAssetBundle6(GameResLoader& self, const std::string& bundleName, const std::string& manifestName,
                      const std::string& hash, TextArray urls, bool isLoadFromPackage, Done onLoadDone) {
  // Going through the seven-argument form keeps the unwrapping in one place; the omitted mode is
  // passed as Mode::None.
  LoadAssetBundle7(self, bundleName, manifestName, hash, std::move(urls), isLoadFromPackage, std::move(onLoadDone),
                   Mode::None);
}

// The loader reports bundle names as a vector and the script callback wants a LuaArray, so the
// callback is wrapped in one that converts the names before calling it.
void LoadManifest6(GameResLoader& self, const std::string& manifestName, const std::string& hash, TextArray urls,
                   bool isLoadFromPackage, ManifestDone onLoadDone, Mode mode) {
  GameResLoader::ManifestLoadDoneCallback done;
  // With no script callback, done stays empty. Wrapping without this test would give the loader a
  // callback that looks set but calls an empty one.
  if (onLoadDone) {
    // Captured by value, because the lambda can be called after this function has returned and its
    // parameter is gone.
    done = [onLoadDone](bool ok, std::optional<std::vector<std::string>> names) {
      std::optional<TextArray> list;
      // Absent names leave list as nullopt, so the script can tell no list from an empty one.
      if (names) list = TextArray{std::move(*names)};
      onLoadDone(ok, std::move(list));
    };
  }
  self.LoadManifest(manifestName, hash, std::move(urls.items), isLoadFromPackage, std::move(done), mode);
}
void LoadManifest5(GameResLoader& self, const std::string& manifestName, const std::string& hash, TextArray urls,
                   bool isLoadFromPackage, ManifestDone onLoadDone) {
  LoadManifest6(self, manifestName, hash, std::move(urls), isLoadFromPackage, std::move(onLoadDone), Mode::None);
}

// Hashes come before URLs here, but LoadBundles takes URLs first. Both are plain LuaTable
// parameters, so the compiler cannot catch a mix-up: a URL table read as hashes loses its entries,
// since their values are tables and not strings.
void LoadManifestBundles(GameResLoader& self, const std::string& manifestName, std::optional<std::string> manifestHash,
                         std::optional<TextArray> manifestUrls, engine::LuaTable resHashes, engine::LuaTable resUrls,
                         Done onLoadDone, Mode mode) {
  // A nil hash is passed as empty text, while nil URLs stay nullopt through ItemsOf.
  self.LoadManifestBundles(manifestName, manifestHash.value_or(""), ItemsOf(std::move(manifestUrls)),
                           SharedHashes(resHashes), SharedUrls(resUrls), std::move(onLoadDone), mode);
}

// A ListString is handed over as it is: the script sees the list shrink as its bundles load.
void LoadBundlesOfList(GameResLoader& self, const std::string& manifestName, ListString& bundleList,
                       engine::LuaTable resUrls, engine::LuaTable resHashes, Done onLoadDone, Mode mode) {
  // A null list is replaced by a new empty one, so the loader gets a valid pointer. bundleList is
  // a reference, so the caller's variable receives the new list too.
  if (!bundleList) bundleList = std::make_shared<std::vector<std::string>>();
  // The pointer is passed and not the contents; copying the vector here would hide the loader's
  // removals from the script.
  self.LoadBundles(manifestName, bundleList, SharedUrls(resUrls), SharedHashes(resHashes), std::move(onLoadDone), mode);
}
void LoadBundles(GameResLoader& self, const std::string& manifestName, TextArray bundleList, engine::LuaTable resUrls,
                 engine::LuaTable resHashes, Done onLoadDone, Mode mode) {
  // A sequence table is copied into a fresh list, so the script's own table keeps its entries
  // while the loader works through this one. It needs a name because LoadBundlesOfList takes a
  // non-const reference, which cannot bind to a temporary.
  ListString list = std::make_shared<std::vector<std::string>>(std::move(bundleList.items));
  LoadBundlesOfList(self, manifestName, list, std::move(resUrls), std::move(resHashes), std::move(onLoadDone), mode);
}

engine::Routine CoroutineLoadManifestBundles(GameResLoader& self, const std::string& manifestName,
                                             std::optional<std::string> manifestHash,
                                             std::optional<TextArray> manifestUrls, engine::LuaTable resHashes,
                                             engine::LuaTable resUrls, Action onLoadDone, Mode mode) {
  // Arguments are converted before the routine is created, and the routine is returned to the
  // caller. The callback is an Action here, not the Done type of LoadManifestBundles.
  return self.CoroutineLoadManifestBundles(manifestName, manifestHash.value_or(""), ItemsOf(std::move(manifestUrls)),
                                           SharedHashes(resHashes), SharedUrls(resUrls), std::move(onLoadDone), mode);
}

std::optional<TextArray> GetGroupAllBundleNames(GameResLoader& self, std::string_view manifestName) {
  std::optional<std::vector<std::string>> names = self.GetGroupAllBundleNames(manifestName);
  // No list for the manifest gives nullopt, while a list without names gives an empty table.
  if (!names) return std::nullopt;
  return TextArray{std::move(*names)};
}

// Omits the mode altogether and leaves the choice to the loader, unlike LoadAssetBundle6 and
// LoadManifest5, which pass Mode::None themselves.
engine::Object* LoadRes2(GameResLoader& self, std::string_view fullPath, AssetTypeArg type) {
  return self.LoadRes(fullPath, *type.type);
}
engine::Object* LoadRes3(GameResLoader& self, std::string_view fullPath, AssetTypeArg type, Mode mode) {
  return self.LoadRes(fullPath, *type.type, mode);
}
void LoadResAsync3(GameResLoader& self, std::string_view fullPath, AssetTypeArg type, AssetDone onLoadDone) {
  self.LoadResAsync(fullPath, *type.type, std::move(onLoadDone));
}
// The mode comes after the callback, so a script that wants to give a mode must fill the callback
// position as well.
void LoadResAsync4(GameResLoader& self, std::string_view fullPath, AssetTypeArg type, AssetDone onLoadDone, Mode mode) {
  self.LoadResAsync(fullPath, *type.type, std::move(onLoadDone), mode);
}
engine::AssetBundle* GetResAssetBundle1(GameResLoader& self, std::string_view path) {
  return self.GetResAssetBundle(path);
}
// Manifest and bundle name are given together or not at all; no two-argument form is registered.
// ContainsRes follows the same pattern.
engine::AssetBundle* GetResAssetBundle3(GameResLoader& self, std::string_view path, std::string_view manifestName,
                                        std::string_view bundleName) {
  return self.GetResAssetBundle(path, manifestName, bundleName);
}
bool ContainsRes1(GameResLoader& self, std::string_view res) { return self.ContainsRes(res); }
bool ContainsRes3(GameResLoader& self, std::string_view res, std::string_view manifestName,
                  std::string_view bundleName) {
  return self.ContainsRes(res, manifestName, bundleName);
}

}  // namespace

// loadMode and onGameResLoadError are registered without getters, so scripts can only assign them.
// LoadBundles accepts either a ListString or a sequence table, and that choice decides whether the
// script sees the list shrink.
void Lua_GameResLoader::reg(lua_State* L) {
  engine::LuaClass<GameResLoader>(L, "GameResLoader")
      .Base<engine::Behaviour>()
      .StaticProperty<&Instance>("INSTANCE")
      .Static<&GameResLoader::Destroy>("Destroy")
      .Static<&GameResLoader::Reset>("Reset")
      .StaticProperty<nullptr, &GameResLoader::set_loadMode>("loadMode")
      .StaticProperty<&GameResLoader::actualLoadMode>("actualLoadMode")
      .Static<&GameResLoader::ParseHash>("ParseHash")
      .Static<&GameResLoader::IsVersionCached>("IsVersionCached")
      .Field<&GameResLoader::defaultResFolder>("defaultResFolder")
      .Field<&GameResLoader::defaultOutputFolder>("defaultOutputFolder")
      .Property<nullptr, &LuaCallbackSetter<&GameResLoader::onGameResLoadError>>("onGameResLoadError")
      .Method<&LoadAssetBundle6, &LoadAssetBundle7>("LoadAssetBundle")
      .Method<&LoadManifest5, &LoadManifest6>("LoadManifest")
      .Method<&LoadManifestBundles>("LoadManifestBundles")
      .Method<&LoadBundlesOfList, &LoadBundles>("LoadBundles")
      .Method<&CoroutineLoadManifestBundles>("CoroutineLoadManifestBundles")
      .Method<&GameResLoader::UnLoadAssetBundle>("UnLoadAssetBundle")
      .Method<&GameResLoader::UnLoadAssetBundleGroup>("UnLoadAssetBundleGroup")
      .Method<&GameResLoader::UnLoadAllAssetBundles>("UnLoadAllAssetBundles")
      .Method<&GameResLoader::GetAssetBundle>("GetAssetBundle")
      .Method<&GameResLoader::GetAssetBundleHash>("GetAssetBundleHash")
      .Method<&GameResLoader::IsAssetBundleLoaded>("IsAssetBundleLoaded")
      .Method<&GetGroupAllBundleNames>("GetGroupAllBundleNames")
      .Method<&GameResLoader::LoadGroupAllAssets>("LoadGroupAllAssets")
      .Method<&GameResLoader::OnGameResLoadError>("OnGameResLoadError")
      .Method<&LoadRes2, &LoadRes3>("LoadRes")
      .Method<&LoadResAsync3, &LoadResAsync4>("LoadResAsync")
      .Method<&GetResAssetBundle1, &GetResAssetBundle3>("GetResAssetBundle")
      .Method<&GameResLoader::GetGameResAssetBundle>("GetGameResAssetBundle")
      .Method<&ContainsRes1, &ContainsRes3>("ContainsRes")
      .Method<&GameResLoader::LoadResourcesAysnc>("LoadResourcesAysnc");
}

// A copy of the loader's entry: the entry itself goes when its bundle is unloaded.
void Lua_GameResLoader_GameResAssetBundle::reg(lua_State* L) {
  // The dotted script name marks the type as belonging to GameResLoader. No constructor is
  // registered here, so this table only describes entries the host hands out.
  engine::LuaClass<GameResAssetBundle>(L, "GameResLoader.GameResAssetBundle")
      .Field<&GameResAssetBundle::hash>("hash")
      .Field<&GameResAssetBundle::assetBundle>("assetBundle");
}

}  // namespace qv
