// The host's loading of the script bundle group "LuaPlugins".
#include <utility>

#include "boot/settings/game_bundle_setting.h"
#include "lua/lua_manager.h"
#include "resources/game_res_loader.h"

namespace qv {

namespace {
// The maps as the resource loader shares them along a chain of loads; null for none.
template <class Map>
std::shared_ptr<const Map> Share(std::optional<Map> map) {
  // An absent map becomes null while a present but empty one stays a non-null pointer to an empty
  // map, so the loader can still tell the two apart.
  return map ? std::make_shared<const Map>(std::move(*map)) : nullptr;
}
}  // namespace

engine::Routine LuaManager::LoadBundles() {
  // The empty hash, the missing URLs and the missing maps select the defaults that the callback
  // form fills in, and the empty Action is tested before it would be called.
  return LoadBundles(std::nullopt, "", std::nullopt, std::nullopt, Action());
}

engine::Routine LuaManager::LoadBundles(std::optional<std::vector<std::string>> manifestUrls, std::string manifestHash,
                                        std::optional<ResUrls> resUrls, std::optional<ResHashes> resHashes,
                                        Action onLoadDone) {
  LuaManager* host = INSTANCE();
  return host->StartCoroutine(_LoadBundles(std::move(manifestUrls), std::move(manifestHash), std::move(resUrls),
                                           std::move(resHashes), std::move(onLoadDone)));
}

// Turns the callback form into something a routine can wait for: it starts the load, then looks at
// a flag once a frame until the callback has set it.
engine::Routine LuaManager::_LoadBundles(std::optional<std::vector<std::string>> manifestUrls, std::string manifestHash,
                                         std::optional<ResUrls> resUrls, std::optional<ResHashes> resHashes,
                                         Action onLoadDone) {
  // The flag is shared because the callback can arrive after this routine has ended with its host;
  // a local variable would be gone by then.
  auto finished = std::make_shared<bool>(false);
  // The LoadDoneCallback argument picks the overload that returns nothing; passing an Action here
  // would start this routine again.
  LoadBundles(std::move(manifestUrls), std::move(manifestHash), std::move(resUrls), std::move(resHashes),
              LoadDoneCallback([onLoadDone, finished](bool) {
                // The caller's action runs before the flag is set, so its effects are in place
                // when the handle ends.
                if (onLoadDone) onLoadDone();
                *finished = true;
              }));
  // The result is not passed on: a failed load shows as a launch that fails.
  while (!*finished) co_await engine::NextFrame{};
}

// Fills in the defaults, then loads the manifest, whose names feed the chain of bundle loads.
void LuaManager::LoadBundles(std::optional<std::vector<std::string>> manifestUrls, std::string manifestHash,
                             std::optional<ResUrls> resUrls, std::optional<ResHashes> resHashes,
                             LoadDoneCallback onLoadDone) {
  const GameBundleSetting* setting = GameBundleSetting::INSTANCE();
  // This has to precede the package comparison below, which needs the resolved hash and not the
  // empty text.
  if (manifestHash.empty()) manifestHash = setting->GetBundleHash(LUA_MANIFEST, LUA_MANIFEST);
  std::vector<std::string> urls;
  if (manifestUrls && !manifestUrls->empty()) {
    urls = std::move(*manifestUrls);
  } else {
    urls.push_back(LUA_MANIFEST);
  }
  const bool fromPackage = setting->IsBundleSameHash(manifestHash, LUA_MANIFEST, LUA_MANIFEST);

  // Every bundle loaded: the plugin path cache is rebuilt; otherwise it keeps what it had.
  LoadDoneCallback bundlesDone([onLoadDone](bool loaded) {
    // The cache is rebuilt before the caller hears of success, so that the callback can already
    // launch plugins, whose scripts are found through that cache.
    if (loaded) INSTANCE()->GeneratePluginPathCache();
    if (onLoadDone) onLoadDone(loaded);
  });
  // The captures move both maps out of the parameters, so nothing below may read these again.
  // Holding them by shared pointer keeps copies of the callback cheap.
  auto manifestDone = [resUrls = Share(std::move(resUrls)), resHashes = Share(std::move(resHashes)), onLoadDone,
                       bundlesDone](bool ok, std::optional<std::vector<std::string>> names) {
    // Without names there is no chain to start, so the caller is told here, directly and without a
    // cache rebuild; the value passed on is the manifest's own result.
    if (!ok || !names || names->empty()) {
      if (onLoadDone) onLoadDone(ok);
      return;
    }
    // The chain takes names off the front of this list, so each load gets a vector of its own.
    LoadSharedLuaBundles(std::make_shared<std::vector<std::string>>(std::move(*names)), resUrls, resHashes,
                         bundlesDone);
  };
  GameResLoader::INSTANCE()->LoadManifest(LUA_MANIFEST, manifestHash, std::move(urls), fromPackage,
                                          std::move(manifestDone), GameResLoadMode::Release);
}

// Unlike LoadBundles, this does not rebuild the plugin path cache; a caller that adds plugins this
// way has to call GeneratePluginPathCache itself.
void LuaManager::LoadLuaBundles(BundleList bundleList, std::optional<ResUrls> resUrls,
                                std::optional<ResHashes> resHashes, LoadDoneCallback onLoadDone) {
  LoadSharedLuaBundles(std::move(bundleList), Share(std::move(resUrls)), Share(std::move(resHashes)),
                       std::move(onLoadDone));
}

void LuaManager::LoadSharedLuaBundles(BundleList bundleList, std::shared_ptr<const ResUrls> resUrls,
                                      std::shared_ptr<const ResHashes> resHashes, LoadDoneCallback onLoadDone) {
  GameResLoader::INSTANCE()->LoadBundles(LUA_MANIFEST, std::move(bundleList), std::move(resUrls), std::move(resHashes),
                                         std::move(onLoadDone), GameResLoadMode::Release);
}

}  // namespace qv
