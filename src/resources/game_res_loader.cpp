/*
 * Manages the lifetime of the single loader component and the unloading and querying of its
 * registered bundles. Awake publishes the component and OnDestroy empties it before withdrawing
 * it, while INSTANCE finds or creates one on demand. Unloading takes entries out of the registry
 * before touching their engine bundles. An entry can outlive its engine bundle, so code that uses
 * the bundle checks for null first.
 */
#include "resources/game_res_loader.h"

#include "engine/assets/bundle_cache.h"
#include "engine/core/engine.h"
#include "engine/core/scene_singleton.h"
#include "resources/game_web_request.h"
#include "resources/res_load_error_report.h"
#include "services/logging/qv_debug.h"

namespace qv {

GameResLoader* GameResLoader::INSTANCE() {
  if (GameResLoader* live = engine::SceneSingleton<GameResLoader>::Live()) return live;
  // The object is marked as persistent here as well as in Awake, so it survives scene loads even
  // if Awake has not run yet.
  GameResLoader* loader = engine::SceneSingleton<GameResLoader>::Get("GameResLoader");
  engine::DontDestroyOnLoad(loader->gameObject());
  return loader;
}

void GameResLoader::Destroy() { engine::SceneSingleton<GameResLoader>::DestroyInstance(); }

void GameResLoader::Reset() {
  // Uses Live rather than INSTANCE, so a reset without a loader does not create one.
  if (GameResLoader* live = engine::SceneSingleton<GameResLoader>::Live()) live->UnLoadAllAssetBundles();
}

// Goes through INSTANCE, so setting the mode creates a loader when there is none.
void GameResLoader::set_loadMode(GameResLoadMode mode) { INSTANCE()->_loadMode = mode; }

bool GameResLoader::IsVersionCached(std::string_view bundleName, const engine::Hash128& hash) {
  return engine::BundleCache::Current().IsVersionCached(bundleName, hash);
}

void GameResLoader::Awake() {
  engine::SceneSingleton<GameResLoader>::Set(this);
  engine::DontDestroyOnLoad(gameObject());
}

void GameResLoader::OnDestroy() {
  UnLoadAllAssetBundles();
  // The routines that held shared requests end with this object; requests left in the cache
  // would be handed to the next loader half-used, so they all go.
  GameWebRequest::Destroy();
  engine::SceneSingleton<GameResLoader>::Release(this);
}

void GameResLoader::UnLoadAssetBundle(std::string_view bundleName, std::string_view manifestName, bool unloadAll) {
  // The entry leaves the registry first, so look-ups no longer find the bundle while it unloads.
  // An unregistered name ends here without a log line.
  std::optional<GameResAssetBundle> removed = _allAssetBundleMap.Remove(bundleName, manifestName);
  if (!removed) return;
  // Null means the engine bundle is already gone; the entry is still dropped and the warning still
  // written.
  if (engine::AssetBundle* bundle = removed->assetBundle.get()) bundle->Unload(unloadAll);
  QVDebug::LogWarning("UnLoadAssetBundle Name[" + std::string(bundleName) + "] UnLoadAll[" +
                      (unloadAll ? "True" : "False") + "]");
}

void GameResLoader::UnLoadAssetBundleGroup(std::string_view manifestName) {
  for (auto& [name, entry] : _allAssetBundleMap.TakeGroup(manifestName)) {
    if (engine::AssetBundle* bundle = entry.assetBundle.get()) bundle->Unload(true);
    QVDebug::LogWarning("UnLoadAssetBundleGroup ManifestName[" + std::string(manifestName) + "] BundleName[" + name +
                        "]");
  }
}

void GameResLoader::UnLoadAllAssetBundles() {
  for (const std::string& manifestName : _allAssetBundleMap.GroupNames()) UnLoadAssetBundleGroup(manifestName);
  // Unloading a group leaves it registered but empty. Without this call, GetGroupAllBundleNames
  // would report an empty list instead of none.
  _allAssetBundleMap.Clear();
}

// Returns a copy of the entry, which stays usable after the registry changes, though the engine
// bundle it refers to may be unloaded.
std::optional<GameResAssetBundle> GameResLoader::GetGameResAssetBundle(std::string_view bundleName,
                                                                       std::string_view manifestName) const {
  const GameResAssetBundle* entry = _allAssetBundleMap.Find(bundleName, manifestName);
  return entry ? std::optional<GameResAssetBundle>(*entry) : std::nullopt;
}

engine::AssetBundle* GameResLoader::GetAssetBundle(std::string_view bundleName, std::string_view manifestName) const {
  const GameResAssetBundle* entry = _allAssetBundleMap.Find(bundleName, manifestName);
  return entry ? entry->assetBundle.get() : nullptr;
}

// The hash is reported for as long as the entry is registered, even when its engine bundle is gone
// and IsAssetBundleLoaded says false.
std::optional<std::string> GameResLoader::GetAssetBundleHash(std::string_view bundleName,
                                                             std::string_view manifestName) const {
  const GameResAssetBundle* entry = _allAssetBundleMap.Find(bundleName, manifestName);
  return entry ? std::optional<std::string>(entry->hash) : std::nullopt;
}

bool GameResLoader::IsAssetBundleLoaded(std::string_view bundleName, std::string_view manifestName) const {
  return GetAssetBundle(bundleName, manifestName) != nullptr;
}

std::optional<std::vector<std::string>> GameResLoader::GetGroupAllBundleNames(std::string_view manifestName) const {
  return _allAssetBundleMap.BundleNames(manifestName);
}

void GameResLoader::LoadGroupAllAssets(std::string_view manifestName) {
  for (const auto& bundle : _allAssetBundleMap.GroupBundles(manifestName))
    if (bundle) bundle->LoadAllAssets();
}

void GameResLoader::OnGameResLoadError(const std::string& code, const std::string& content) {
  if (onGameResLoadError) {
    onGameResLoadError(code, content);
    // A handler replaces the report: once one is set, nothing is sent from here.
    return;
  }
  SendResLoadErrorReport(code, content);
}

}  // namespace qv
