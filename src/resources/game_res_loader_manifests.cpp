// Manifests and chains: a manifest's bundle list, and a manifest's bundles one after another.
#include "resources/game_res_loader.h"

#include <memory>

#include "boot/settings/game_bundle_setting.h"
#include "engine/assets/bundle_manifest.h"
#include "services/logging/qv_debug.h"

namespace qv {

namespace {
// The value of `key` in an optional map; null when there is no map or no such key.
template <class Map>
const typename Map::mapped_type* Lookup(const std::shared_ptr<const Map>& map, const std::string& key) {
  // The pointer leads into the map itself, so it is good only while the caller's shared map lives.
  // Null sends LoadBundles to its defaults, whereas a key that is present wins even when its value
  // is empty.
  if (!map) return nullptr;
  auto it = map->find(key);
  return it == map->end() ? nullptr : &it->second;
}

// One link of a bundle chain: whether its load is still inside the call that started it, and
// the result when it finished there.
struct ChainLink {
  bool starting = true;
  // Still empty once LoadAssetBundle has returned means the load is pending and its callback will
  // carry the chain on.
  std::optional<bool> finishedAtOnce;
};
}  // namespace

// The manifest is itself a bundle, filed under its own name as both bundle and group, hence the
// name passed twice. ReadManifest runs after a failed load too, so onLoadDone hears of both
// outcomes.
void GameResLoader::LoadManifest(const std::string& manifestName, const std::string& hash,
                                 std::vector<std::string> urls, bool isLoadFromPackage,
                                 ManifestLoadDoneCallback onLoadDone, GameResLoadMode resLoadMode) {
  LoadAssetBundle(
      manifestName, manifestName, hash, std::move(urls), isLoadFromPackage,
      [this, manifestName, onLoadDone](bool loaded) { ReadManifest(manifestName, loaded, onLoadDone); },
      EffectiveLoadMode(resLoadMode));
}

void GameResLoader::ReadManifest(const std::string& manifestName, bool loaded,
                                 const ManifestLoadDoneCallback& onLoadDone) {
  // Stays empty when the load failed or the bundle holds no manifest asset, and both reach the
  // caller as false. A manifest that lists no bundles still counts as success, with an empty list.
  std::optional<std::vector<std::string>> names;
  if (engine::AssetBundle* bundle = loaded ? GetAssetBundle(manifestName, manifestName) : nullptr) {
    if (auto* manifest = bundle->LoadAsset<engine::AssetBundleManifest>(kManifestAssetName)) {
      // Copied into our own vector here because the bundle is unloaded before the list is handed
      // on.
      names = manifest->GetAllAssetBundles();
    } else {
      QVDebug::LogWarning("LoadManifest Name[" + manifestName + "] holds no " + std::string(kManifestAssetName));
    }
  }
  // The manifest bundle is only read for its list, never kept.
  UnLoadAssetBundle(manifestName, manifestName, true);
  // A moved-from optional still has a value, so the flag is right whichever argument is evaluated
  // first.
  if (onLoadDone) onLoadDone(names.has_value(), std::move(names));
}

// Works in two stages: LoadManifest fetches the list of names, then LoadBundles loads those
// bundles in order. Direct mode needs no bundles and reports success at once.
void GameResLoader::LoadManifestBundles(const std::string& manifestName, std::string manifestHash,
                                        std::optional<std::vector<std::string>> manifestUrls,
                                        std::shared_ptr<const ResHashes> resHashes,
                                        std::shared_ptr<const ResUrls> resUrls, LoadDoneCallback onLoadDone,
                                        GameResLoadMode resLoadMode) {
  resLoadMode = EffectiveLoadMode(resLoadMode);
  if (resLoadMode == GameResLoadMode::Direct) {
    Report(onLoadDone, true);
    return;
  }
  const GameBundleSetting* setting = GameBundleSetting::INSTANCE();
  // If the setting has no hash either and this stays empty, LoadAssetBundle refuses the load and
  // the whole call reports false.
  if (manifestHash.empty()) manifestHash = setting->GetBundleHash(manifestName, manifestName);
  std::vector<std::string> urls;
  if (manifestUrls && !manifestUrls->empty()) {
    urls = std::move(*manifestUrls);
  } else {
    urls.push_back(manifestName);
  }
  // When true, LoadAssetBundle reads the packaged copy and the URLs go unused.
  const bool fromPackage = setting->IsBundleSameHash(manifestHash, manifestName, manifestName);
  LoadManifest(
      manifestName, manifestHash, std::move(urls), fromPackage,
      [this, manifestName, resHashes, resUrls, onLoadDone](bool ok, std::optional<std::vector<std::string>> names) {
        if (!ok || !names) {
          Report(onLoadDone, false);
          return;
        }
        // The list is shared because LoadBundles consumes it from the front, and a later callback
        // must find just the names still to load.
        LoadBundles(manifestName, std::make_shared<std::vector<std::string>>(std::move(*names)), resUrls, resHashes,
                    onLoadDone, GameResLoadMode::None);
      },
      resLoadMode);
}

// Loads the bundles strictly one after another and stops at the first failure, leaving those
// already loaded registered. A null or empty list is a success. The caller's list is used up along
// the way.
void GameResLoader::LoadBundles(const std::string& manifestName, BundleList bundleList,
                                std::shared_ptr<const ResUrls> resUrls, std::shared_ptr<const ResHashes> resHashes,
                                LoadDoneCallback onLoadDone, GameResLoadMode resLoadMode) {
  resLoadMode = EffectiveLoadMode(resLoadMode);
  // Bundles that finish at once (already registered) go round this loop rather than nesting a
  // call per bundle, so a long list cannot exhaust the stack.
  for (;;) {
    if (resLoadMode == GameResLoadMode::Direct || !bundleList || bundleList->empty()) {
      Report(onLoadDone, true);
      return;
    }
    // Taken off before the load starts, so that a callback resuming the chain begins at the next
    // bundle: with a, b, c, the load of a leaves b, c in the list.
    const std::string name = std::move(bundleList->front());
    bundleList->erase(bundleList->begin());

    const GameBundleSetting* setting = GameBundleSetting::INSTANCE();
    const std::string* givenHash = Lookup(resHashes, name);
    const std::string hash = givenHash ? *givenHash : setting->GetBundleHash(name, manifestName);
    std::vector<std::string> urls;
    // No key means the bundle's own name serves as its URL. A key with a null list leaves urls
    // empty, and LoadFromUrls then reports false without trying anything.
    if (const UrlList* givenUrls = Lookup(resUrls, name)) {
      if (*givenUrls) urls = **givenUrls;
    } else {
      urls.push_back(name);
    }
    const bool fromPackage = setting->IsBundleSameHash(hash, name, manifestName);

    // On the heap and shared with the callback, which may run long after this call has returned.
    auto link = std::make_shared<ChainLink>();
    LoadAssetBundle(
        name, manifestName, hash, std::move(urls), fromPackage,
        [this, link, manifestName, bundleList, resUrls, resHashes, onLoadDone, resLoadMode](bool ok) {
          // While the call is still starting, just note the result and let the loop act on it.
          // Calling LoadBundles from here would nest a frame per bundle: three registered bundles
          // would go three calls deep instead of three rounds.
          if (link->starting) {
            link->finishedAtOnce = ok;
          } else if (ok) {
            LoadBundles(manifestName, bundleList, resUrls, resHashes, onLoadDone, resLoadMode);
          } else {
            Report(onLoadDone, false);
          }
        },
        resLoadMode);
    // Must follow LoadAssetBundle directly: from here on the callback itself continues or ends the
    // chain, and the loop must not do so as well.
    link->starting = false;
    if (!link->finishedAtOnce) return;  // the load's routine goes on with the chain
    if (!*link->finishedAtOnce) {
      Report(onLoadDone, false);
      return;
    }
  }
}

engine::Routine GameResLoader::CoroutineLoadManifestBundles(const std::string& manifestName, std::string manifestHash,
                                                            std::optional<std::vector<std::string>> manifestUrls,
                                                            std::shared_ptr<const ResHashes> resHashes,
                                                            std::shared_ptr<const ResUrls> resUrls, Action onLoadDone,
                                                            GameResLoadMode /*resLoadMode*/) {
  // RunManifestBundles takes its strings by value because a coroutine keeps references as they
  // are, and manifestName could be gone after the first suspended frame.
  return StartCoroutine(RunManifestBundles(manifestName, std::move(manifestHash), std::move(manifestUrls),
                                           std::move(resHashes), std::move(resUrls), std::move(onLoadDone)));
}

engine::Routine GameResLoader::RunManifestBundles(std::string manifestName, std::string manifestHash,
                                                  std::optional<std::vector<std::string>> manifestUrls,
                                                  std::shared_ptr<const ResHashes> resHashes,
                                                  std::shared_ptr<const ResUrls> resUrls, Action onLoadDone) {
  // Shared with the chain's last callback, which may run after this routine has gone.
  auto finished = std::make_shared<bool>(false);
  // The result is dropped: onLoadDone runs after a failure too and cannot tell the difference.
  // When the chain finishes inside this call, the wait below ends without giving up a frame.
  LoadManifestBundles(
      manifestName, std::move(manifestHash), std::move(manifestUrls), std::move(resHashes), std::move(resUrls),
      [onLoadDone, finished](bool) {
        if (onLoadDone) onLoadDone();
        *finished = true;
      },
      GameResLoadMode::None);
  while (!*finished) co_await engine::NextFrame{};
}

}  // namespace qv
