// Loading one bundle: from the packaged copy, or through the bundle cache from a URL list.
#include "resources/game_res_loader.h"

#include <memory>

#include "engine/assets/bundle_cache.h"
#include "engine/core/engine.h"
#include "engine/core/facades.h"
#include "engine/web/download_handler_asset_bundle.h"
#include "resources/game_web_request.h"
#include "resources/res_paths.h"
#include "services/logging/qv_debug.h"

namespace qv {

void GameResLoader::LoadAssetBundle(const std::string& bundleName, const std::string& manifestName,
                                    const std::string& hash, std::vector<std::string> urls, bool isLoadFromPackage,
                                    LoadDoneCallback onLoadDone, GameResLoadMode resLoadMode) {
  if (hash.empty()) {
    Report(onLoadDone, false);
    return;
  }
  // The name is joined to the package folder and names the cache folder: it must stay inside.
  if (!IsSafeBundleName(bundleName)) {
    QVDebug::LogWarning("LoadAssetBundle refused Name[" + bundleName + "]: a bundle name must stay inside its folder");
    Report(onLoadDone, false);
    return;
  }
  // A registered copy counts only while its engine bundle lives: one unloaded elsewhere is read again.
  if (const GameResAssetBundle* entry = _allAssetBundleMap.Find(bundleName, manifestName);
      entry != nullptr && entry->hash == hash && entry->assetBundle) {
    Report(onLoadDone, true);
    return;
  }
  UnLoadAssetBundle(bundleName, manifestName, true);
  _allAssetBundleMap.CreateGroup(manifestName);
  if (EffectiveLoadMode(resLoadMode) != GameResLoadMode::Release) {
    Report(onLoadDone, false);
    return;
  }
  if (isLoadFromPackage) {
    StartCoroutine(LoadFromPackage(bundleName, manifestName, hash,
                                   engine::Application::streamingAssetsPath() + "/" + bundleName,
                                   std::move(onLoadDone)));
  } else {
    StartCoroutine(LoadFromUrls(bundleName, manifestName, hash, std::move(urls), std::move(onLoadDone)));
  }
}

void GameResLoader::Register(const std::string& bundleName, const std::string& manifestName, const std::string& hash,
                             engine::AssetBundle* bundle) {
  const GameResAssetBundle* entry = _allAssetBundleMap.Find(bundleName, manifestName);
  if (entry != nullptr && entry->hash == hash && entry->assetBundle) {
    // Another load of this version got there first and stays registered; a second engine copy
    // of the bundle would only stay loaded unseen.
    if (entry->assetBundle.get() != bundle) bundle->Unload(true);
    return;
  }
  if (entry != nullptr) UnLoadAssetBundle(bundleName, manifestName, true);
  _allAssetBundleMap.Add(manifestName, bundleName, GameResAssetBundle{hash, bundle});
}

engine::Routine GameResLoader::LoadFromPackage(std::string bundleName, std::string manifestName, std::string hash,
                                               std::string path, LoadDoneCallback onLoadDone) {
  const engine::Hash128 parsed = ParseHash(hash);
  std::shared_ptr<engine::AssetBundleCreateRequest> load = engine::AssetBundle::LoadFromFileAsync(path);
  while (!load->isDone()) co_await engine::NextFrame{};
  engine::AssetBundle* bundle = load->assetBundle();
  if (bundle == nullptr) {
    Report(onLoadDone, false);
    co_return;
  }
  Register(bundleName, manifestName, hash, bundle);
  engine::BundleCache::Current().ClearOtherCachedVersions(bundleName, parsed);
  Report(onLoadDone, true);
  QVDebug::LogWarning("LoadAssetBundleFromFile Name[" + bundleName + "] Path[" + path + "]");
}

engine::Routine GameResLoader::LoadFromUrls(std::string bundleName, std::string manifestName, std::string hash,
                                            std::vector<std::string> urls, LoadDoneCallback onLoadDone) {
  const engine::Hash128 parsed = ParseHash(hash);
  const std::string errorCode = "GameResLoad_" + bundleName + "_" + parsed.ToString();
  for (const std::string& url : urls) {
    // Unscaled time, so that a paused game (time scale 0) still gives up on a dead download.
    double stallMark = engine::Time::unscaledTime();
    float progress = 0;
    std::shared_ptr<GameWebRequest> shared = GameWebRequest::SendAssetBundleWebRequest(url, parsed, true);
    const std::shared_ptr<engine::WebRequest> request = shared->request;
    while (!request->isDone() && request->error().empty()) {
      const double now = engine::Time::unscaledTime();
      if (const float p = request->downloadProgress(); p != progress) {
        progress = p;
        stallMark = now;
      } else if (now - stallMark >= kStallTimeoutSeconds) {
        break;
      }
      co_await engine::NextFrame{};
    }

    const std::string failure = "Failed To LoadAssetBundleFromCache Name[" + bundleName + "] From[" + url + "] Error[";
    std::string content;
    if (request->isDone() && request->error().empty()) {
      if (engine::AssetBundle* bundle = shared->TakeBundle()) {
        Register(bundleName, manifestName, hash, bundle);
        GameWebRequest::DestroyAssetBundleWebRequest(shared.get());
        QVDebug::Log("LoadAssetBundleFromCache Name[" + bundleName + "] From[" + url + "]");
        engine::BundleCache::Current().ClearOtherCachedVersions(bundleName, parsed);
        Report(onLoadDone, true);
        co_return;
      }
      QVDebug::LogWarning(failure + "AssetBundle is Null]");
      content = "AssetBundle is Null";
    } else {
      // After a stall the request is still running and its error text is empty.
      QVDebug::LogWarning(failure + request->error() + "]");
      content = "WebRequest Error [" + request->error() + "]";
    }
    GameWebRequest::DestroyAssetBundleWebRequest(shared.get());
    engine::BundleCache::Current().ClearCachedVersion(bundleName, parsed);
    OnGameResLoadError(errorCode, content);
    // The error handler belongs to the scripts and may have destroyed this loader.
    if (destroyed()) co_return;
  }
  Report(onLoadDone, false);
}

}  // namespace qv
