// A loader of one asset bundle: tries the bundle's URLs in order through the engine's asset
// bundle web requests, through the bundle cache by a 128-bit hash or an integer version, and
// abandons (and cancels) a URL whose download makes no progress for `wwwTimeOut` seconds. Once
// loaded it answers asset queries and loads assets until it is unloaded.
//
// Loaders live in std::shared_ptr: asset-bundle groups own theirs, scripts may make their own,
// and a running load holds its loader until it ends. Load routines run on the shared
// CoroutineRunner. Misuse (loading a loaded loader, asking an unloaded one) throws
// std::runtime_error with the message scripts see. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/asset_bundle.h"
#include "engine/assets/asset_type.h"
#include "engine/assets/hash128.h"
#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "resources/bundles/asset_bundle_request.h"
#include "services/dispatch/coroutine_runner.h"
#include "services/queue/callback.h"

namespace qv {

class AssetBundleGroup;

class AssetBundleLoader : public std::enable_shared_from_this<AssetBundleLoader> {
 public:
  using Request = AssetBundleGroupRequest;
  // Receives a loaded asset, or null.
  using AssetCallback = Callback<void(engine::Object*)>;

  // The routine host the loaders run on, by the name they have always given it.
  using CoroutineRunner = qv::CoroutineRunner;

  // Seconds a download may make no progress before its URL is abandoned; 0 never abandons.
  static inline double wwwTimeOut = 10.0;

  // Version mode (`version` -1: plain downloads that bypass the cache). Empty `urls` stand for
  // the packaged copy: the streaming-assets URL + "/" + the bundle name.
  AssetBundleLoader(std::string bundleName, int32_t version, std::vector<std::string> urls);
  // Hash mode.
  AssetBundleLoader(std::string bundleName, const engine::Hash128& hash, std::vector<std::string> urls);

  const std::string& bundleName() const { return _bundleName; }
  const std::string& name() const { return _bundleName; }
  engine::AssetBundle* raw() const { return _raw.get(); }
  // How often a loader of the current engine has taken or let go of a bundle: what depends on
  // the bundles that loaders hold stays valid while this and the engine's count of destroyed
  // assets are unchanged.
  static uint64_t rawChanges();
  bool isLoaded() const { return static_cast<bool>(_raw); }
  float byteSize() const { return static_cast<float>(_byteSize); }

  // Replaces the URLs (empty: the packaged copy, as in the constructors).
  void UpdateUrl(std::vector<std::string> url);
  // Sets the wanted hash and switches to hash mode.
  void UpdateHash(const engine::Hash128& hash);
  // Sets the wanted version and switches to version mode.
  void UpdateVersion(int32_t version);
  void UpdateSize(int32_t size) { _byteSize = size; }

  // Whether the bundle cache holds the bundle of `url` in the wanted hash or version.
  bool IsVersionCached(std::string_view url) const;
  // Whether that holds for any of the URLs.
  bool IsVersionCached() const;
  // Loaded, with the wanted hash and the wanted version.
  bool IsLatestLoader() const;

  // Starts loading on the runner (the first step runs within this call) and returns the
  // request, which completes with the bundle (success) or null (failure) and then calls
  // `onDone` (may be empty). On a loaded loader the request fails at once and this throws
  // "Already load <name>".
  std::shared_ptr<Request> LoadAsync(AssetCallback onDone = nullptr);
  // Unloads the bundle (with `unloadAll`, the assets loaded from it too); nothing when not loaded.
  void Unload(bool unloadAll);

  // Whether the loaded bundle holds the asset path.
  bool Contains(std::string_view assetPath) const;
  // The asset of `assetPath` as `type`, or null when the bundle holds no such asset.
  engine::Object* LoadAsset(std::string_view assetPath, const engine::AssetType& type);
  template <class T>
  T* LoadAsset(std::string_view assetPath) {
    return static_cast<T*>(LoadedBundle().LoadAsset(assetPath, engine::AssetType::Of<T>()));
  }
  std::vector<engine::Object*> LoadAllAssets();
  std::vector<std::string> GetAllAssetNames() const;
  // Loads the asset in a routine on the runner and calls `onDone` (required) with it or null.
  // On an unloaded loader the routine ends at once with its error logged.
  engine::Routine LoadAssetAsync(std::string_view assetPath, const engine::AssetType& type, AssetCallback onDone);

  // What scripts may read and write.
  std::vector<std::string> _urls;
  engine::Hash128 _hash;
  int32_t _version = -1;
  engine::Hash128 _realHash;  // the hash the loaded copy was loaded with
  int32_t _realVersion = -1;  // the version it was loaded with

 private:
  friend class AssetBundleGroup;

  // LoadAsync into a request made (and given its callback) by the caller.
  void StartLoad(const std::shared_ptr<Request>& request);
  // The bundle, or the "missing object" error.
  engine::AssetBundle& LoadedBundle() const;
  void FixUrls();
  static engine::Routine LoadRoutine(std::shared_ptr<AssetBundleLoader> self, std::shared_ptr<Request> request);
  static engine::Routine LoadAssetRoutine(std::shared_ptr<AssetBundleLoader> self, std::string assetPath,
                                          const engine::AssetType* type, AssetCallback onDone);

  std::string _bundleName;
  engine::Ref<engine::AssetBundle> _raw;
  bool _isHashMode = false;
  int32_t _byteSize = 0;
};

}  // namespace qv
