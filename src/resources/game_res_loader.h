// The resource loader service: loads the asset bundles of each manifest into that manifest's
// bundle group, from the packaged copy in the streaming-assets folder or through the bundle
// cache from a list of URLs (tried in order, each abandoned after a stall), reads manifest
// bundles to learn a manifest's bundle names, chains the loading of a manifest and all its
// bundles, and loads assets by path out of whichever registered bundle holds them.
//
// One component per application, on a scene object kept across scene loads. Main thread only.
// Work that spans frames runs as routines on the loader's object; destroying the object ends
// them, and their callbacks are then never called. Failures are reported through the success
// flag of each callback; a bundle that fails to load from a URL is also handed to the error
// handler set by the scripts, or reported to the error-statistics endpoint when none is set.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/asset_bundle.h"
#include "engine/assets/asset_type.h"
#include "engine/assets/hash128.h"
#include "engine/core/component.h"
#include "resources/bundle_registry.h"
#include "resources/game_res_load_mode.h"
#include "services/queue/callback.h"
#include "services/version/version_package.h"

namespace qv {

class GameResLoader : public engine::Behaviour {
 public:
  using GameResAssetBundle = qv::GameResAssetBundle;
  // Bundle name -> hash text, and bundle name -> download addresses (the version package's
  // per-bundle data).
  using ResHashes = std::map<std::string, std::string>;
  using ResUrls = std::map<std::string, UrlList>;
  // A bundle list that a chain of loads consumes from the front.
  using BundleList = std::shared_ptr<std::vector<std::string>>;

  using LoadDoneCallback = Callback<void(bool)>;
  using ManifestLoadDoneCallback = Callback<void(bool, std::optional<std::vector<std::string>>)>;
  using AssetLoadDoneCallback = Callback<void(engine::Object*)>;
  using LoadErrorCallback = Callback<void(const std::string& code, const std::string& content)>;

  // A download whose progress stays put this long (unscaled seconds) is abandoned.
  static constexpr double kStallTimeoutSeconds = 5.0;
  // The asset of a manifest bundle that lists the manifest's bundles.
  static constexpr std::string_view kManifestAssetName = "assetbundlemanifest";

  // --- service ------------------------------------------------------------------------------
  // The live loader, else the first one in the loaded scenes, else a new object
  // "GameResLoader"; a loader that had to be looked up is kept across scene loads.
  static GameResLoader* INSTANCE();
  // Destroys the live loader's object at once (which unloads every bundle).
  static void Destroy();
  // Unloads every bundle of the live loader; its object, settings and error handler stay.
  static void Reset();
  // Stored on the loader; nothing reads it.
  static void set_loadMode(GameResLoadMode mode);
  static GameResLoadMode actualLoadMode() { return GameResLoadMode::Release; }
  // The engine's parse of a hash text (all-zero for text that is no hash).
  static engine::Hash128 ParseHash(std::string_view hash) { return engine::Hash128::Parse(hash); }
  // Whether the bundle cache holds that bundle in that version.
  static bool IsVersionCached(std::string_view bundleName, const engine::Hash128& hash);

  // --- settings -----------------------------------------------------------------------------
  // The folder the path rule puts in front of short asset paths.
  std::string defaultResFolder = "Assets/Game";
  // Kept for the scripts; nothing reads it.
  std::string defaultOutputFolder = "Assets/Output";
  // Receives (code, content) of every bundle that failed to load from a URL; none by default.
  LoadErrorCallback onGameResLoadError;

  // --- bundles ------------------------------------------------------------------------------
  // Loads one bundle into the group of `manifestName`: reports true at once when it is
  // registered with exactly `hash`, false at once for an empty hash or an unsafe name; else
  // unloads the registered copy and reads the packaged copy (`isLoadFromPackage`) or tries the
  // URLs in order. `onLoadDone` is called exactly once, at once or from a routine.
  void LoadAssetBundle(const std::string& bundleName, const std::string& manifestName, const std::string& hash,
                       std::vector<std::string> urls, bool isLoadFromPackage, LoadDoneCallback onLoadDone,
                       GameResLoadMode resLoadMode = GameResLoadMode::None);
  // Loads the manifest bundle `manifestName` as above, reads the names of all the manifest's
  // bundles from it and unloads it again; reports true and the names, or false and none.
  void LoadManifest(const std::string& manifestName, const std::string& hash, std::vector<std::string> urls,
                    bool isLoadFromPackage, ManifestLoadDoneCallback onLoadDone,
                    GameResLoadMode resLoadMode = GameResLoadMode::None);
  // Loads a manifest, then all its bundles one after another. Hashes and URLs come from the
  // given maps (null for none), else from the bundle settings and the bundle's own name; the
  // packaged copy is used when its hash is the wanted one. `onLoadDone` may be empty.
  void LoadManifestBundles(const std::string& manifestName, std::string manifestHash,
                           std::optional<std::vector<std::string>> manifestUrls,
                           std::shared_ptr<const ResHashes> resHashes, std::shared_ptr<const ResUrls> resUrls,
                           LoadDoneCallback onLoadDone, GameResLoadMode resLoadMode);
  // Loads the bundles of `bundleList` one at a time, taking each off the front of the list;
  // the first failure ends the chain with false (the bundles before it stay loaded).
  void LoadBundles(const std::string& manifestName, BundleList bundleList, std::shared_ptr<const ResUrls> resUrls,
                   std::shared_ptr<const ResHashes> resHashes, LoadDoneCallback onLoadDone,
                   GameResLoadMode resLoadMode);
  // LoadManifestBundles (in mode None) inside a routine on the loader's object that ends in
  // the frame the chain is found finished, after calling `onLoadDone` (when given). The result
  // is not reported.
  engine::Routine CoroutineLoadManifestBundles(const std::string& manifestName, std::string manifestHash,
                                               std::optional<std::vector<std::string>> manifestUrls,
                                               std::shared_ptr<const ResHashes> resHashes,
                                               std::shared_ptr<const ResUrls> resUrls, Action onLoadDone,
                                               GameResLoadMode resLoadMode);

  // Unloads a registered bundle (with `unloadAll`, the objects loaded from it too).
  void UnLoadAssetBundle(std::string_view bundleName, std::string_view manifestName, bool unloadAll);
  // Unloads every bundle of the group with their objects; the emptied group stays registered.
  void UnLoadAssetBundleGroup(std::string_view manifestName);
  // Unloads every group, then forgets the groups.
  void UnLoadAllAssetBundles();

  std::optional<GameResAssetBundle> GetGameResAssetBundle(std::string_view bundleName,
                                                          std::string_view manifestName) const;
  engine::AssetBundle* GetAssetBundle(std::string_view bundleName, std::string_view manifestName) const;
  std::optional<std::string> GetAssetBundleHash(std::string_view bundleName, std::string_view manifestName) const;
  // Registered and its engine bundle still alive.
  bool IsAssetBundleLoaded(std::string_view bundleName, std::string_view manifestName) const;
  // The group's bundle names in order; none for a manifest without a group.
  std::optional<std::vector<std::string>> GetGroupAllBundleNames(std::string_view manifestName) const;
  // Loads every asset of every bundle of the group at once, bundle by bundle.
  void LoadGroupAllAssets(std::string_view manifestName);

  // Hands a load error to `onGameResLoadError`, or sends the error-statistics report.
  void OnGameResLoadError(const std::string& code, const std::string& content);

  // --- assets by path -----------------------------------------------------------------------
  // The asset of `fullPath` (after the path rule) as `type` from the first registered bundle
  // that holds the path; null when none does or when it holds no such asset of that type.
  engine::Object* LoadRes(std::string_view fullPath, const engine::AssetType& type,
                          GameResLoadMode resLoadMode = GameResLoadMode::None);
  template <class T>
  T* LoadRes(std::string_view fullPath, GameResLoadMode resLoadMode = GameResLoadMode::None) {
    return dynamic_cast<T*>(LoadRes(fullPath, engine::AssetType::Of<T>(), resLoadMode));
  }
  // As LoadRes, over frames: `onLoadDone` gets the asset or null, at once when no registered
  // bundle holds the path, else from a routine in a later frame.
  void LoadResAsync(std::string_view fullPath, const engine::AssetType& type, AssetLoadDoneCallback onLoadDone,
                    GameResLoadMode resLoadMode = GameResLoadMode::None);
  // The first registered bundle (only of group `manifestName` and only built under `bundleName`
  // when these are not empty) that holds the path after the path rule; null when none does.
  engine::AssetBundle* GetResAssetBundle(std::string_view resFullPath, std::string_view manifestName = "",
                                         std::string_view bundleName = "");
  bool ContainsRes(std::string_view res, std::string_view manifestName = "", std::string_view bundleName = "") {
    return GetResAssetBundle(res, manifestName, bundleName) != nullptr;
  }
  // Loads the built-in resource `resName` (no path rule, not from bundles) as the engine's
  // generic data asset (engine::JsonAsset) in a routine that checks once per frame, the first
  // time within this call, and then hands it (or null) to `onLoadDone` when one is given.
  void LoadResourcesAysnc(const std::string& resName, AssetLoadDoneCallback onLoadDone);

  // --- lifecycle ----------------------------------------------------------------------------
  void Awake() override;
  void OnDestroy() override;

 private:
  // Calls a load callback when one was given.
  static void Report(const LoadDoneCallback& onLoadDone, bool ok) {
    if (onLoadDone) onLoadDone(ok);
  }
  engine::Routine LoadFromPackage(std::string bundleName, std::string manifestName, std::string hash, std::string path,
                                  LoadDoneCallback onLoadDone);
  engine::Routine LoadFromUrls(std::string bundleName, std::string manifestName, std::string hash,
                               std::vector<std::string> urls, LoadDoneCallback onLoadDone);
  // Registers a loaded bundle: a copy of another hash is unloaded first, and a copy of the
  // same hash that another load registered meanwhile is kept.
  void Register(const std::string& bundleName, const std::string& manifestName, const std::string& hash,
                engine::AssetBundle* bundle);
  void ReadManifest(const std::string& manifestName, bool loaded, const ManifestLoadDoneCallback& onLoadDone);
  engine::Routine RunManifestBundles(std::string manifestName, std::string manifestHash,
                                     std::optional<std::vector<std::string>> manifestUrls,
                                     std::shared_ptr<const ResHashes> resHashes, std::shared_ptr<const ResUrls> resUrls,
                                     Action onLoadDone);
  engine::Routine LoadAssetOverFrames(engine::Ref<engine::AssetBundle> bundle, std::string path,
                                      const engine::AssetType* type, AssetLoadDoneCallback onLoadDone);
  engine::Routine LoadResourceOverFrames(std::string resName, AssetLoadDoneCallback onLoadDone);
  // The path rule applied to `path`, in a buffer reused by every look-up.
  const std::string& ResolvePath(std::string_view path);

  GameResLoadMode _loadMode = GameResLoadMode::None;
  BundleRegistry _allAssetBundleMap;
  std::string path_scratch_;
};

}  // namespace qv
