// A resource group: the asset bundles of one manifest as the scripts' resource facade (GameRes)
// sees them. The group drives the manifest's AssetBundleGroup through reading its manifest,
// reads the manifest's resource setting (GameResSetting) from the bundle "<manifest>_meta"
// (lower-cased), and presents every bundle as a virtual bundle: a plain one over its loader, or,
// with a setting, a variant one that rewrites asset paths into the chosen variant's folder.
//
// Groups are shared (std::shared_ptr): the facade's registry, the routines working on them and
// the scripts that hold them. Loading is explicit (LoadBundleAsync, LoadAllBundlesAsync); asset
// queries need the bundles they ask to be loaded. Misuse throws std::runtime_error with the
// message scripts see. The virtual bundles are declared in virtual_bundles.h. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/assets/asset_bundle.h"
#include "engine/assets/asset_type.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "resources/bundles/asset_bundle_group.h"
#include "resources/bundles/asset_bundle_loader.h"
#include "resources/bundles/asset_bundle_request.h"
#include "resources/game_res_load_mode.h"
#include "resources/game_res_setting.h"
#include "services/queue/callback.h"

namespace qv {

class CrossAssetBundleGroup : public std::enable_shared_from_this<CrossAssetBundleGroup> {
 public:
  using Request = AssetBundleGroupRequest;
  using LoaderPtr = std::shared_ptr<AssetBundleLoader>;
  // Receives a loaded asset, or null.
  using AssetCallback = Callback<void(engine::Object*)>;

  class IVirtualBundle;
  class BasicBundle;
  class VariantBundle;

  CrossAssetBundleGroup();
  ~CrossAssetBundleGroup();
  CrossAssetBundleGroup(const CrossAssetBundleGroup&) = delete;
  CrossAssetBundleGroup& operator=(const CrossAssetBundleGroup&) = delete;

  static GameResLoadMode actualLoadMode() { return GameResLoadMode::Release; }

  // --- bundles --------------------------------------------------------------------------------
  bool ContainsBundle(std::string_view bundleName) const { return Find(bundleName) != nullptr; }
  bool IsBundleLoaded(std::string_view bundleName) const;
  // Throws "Bundle Loader not existed:<name>,current loader:" and one "<key>," line per key
  // (each line ending with a line break) when the group has no such bundle key.
  void AssertBundleExist(std::string_view bundleName) const;
  std::shared_ptr<Request> LoadBundleAsync(std::string_view bundleName);
  // Loads every bundle that is not loaded, one after another, in a routine on the facade; the
  // request succeeds when every bundle ended up loaded.
  std::shared_ptr<Request> LoadAllBundlesAsync();
  // Nothing when the key is missing.
  void UnloadBundle(std::string_view bundleName, bool all);
  void UnloadAllBundles(bool unloadAll = true);
  // Loads every asset of every bundle (each must be loaded).
  void LoadAllAssets();

  // --- assets by bundle key and path relative to its source folder ------------------------------
  engine::Object* LoadAsset(std::string_view bundleName, std::string_view relativePath, const engine::AssetType& type);
  // `onDone` (required) gets the asset or null from a routine.
  void LoadAssetAsync(std::string_view bundleName, std::string_view relative, const engine::AssetType& type,
                      AssetCallback onDone);

  // --- assets by full path ----------------------------------------------------------------------
  // Whether any virtual bundle holds the path (each one asked must be loaded).
  bool ContainsAsset(std::string_view assetPath) const { return FindBundleOf(assetPath) != nullptr; }
  // The first virtual bundle that holds the path loads it into `result`: true even when that
  // load gives none; false (and null) when no bundle holds the path.
  bool TryLoadAsset(std::string_view fullPath, const engine::AssetType& type, engine::Object*& result);
  engine::Object* LoadAsset(std::string_view fullPath, const engine::AssetType& type);
  // The first bundle that holds the path loads it over frames; `onDone` (required) gets null at
  // once when no bundle holds it.
  void LoadAssetAsync(std::string_view fullPath, const engine::AssetType& type, AssetCallback onDone);

  // The first virtual bundle that holds `path`, or null.
  IVirtualBundle* FindBundleOf(std::string_view path) const;

  // --- set-up ------------------------------------------------------------------------------------
  // The set-up routine: reads the manifest through the AssetBundleGroup of that name (made when
  // missing) with the fallback list, reads the resource setting when the manifest has a
  // "_meta" bundle, wraps the bundles and calls `onDone`. An error ends it without `onDone`.
  engine::Routine _LoadSettingAndManifest(std::string manifestName, std::vector<std::string> variantsFallback,
                                          Action onDone);

  // The setting read at set-up, or null.
  const GameResSetting* setting() const { return _setting.get(); }
  // The bundle keys, in the group's order.
  std::vector<std::string> bundleKeys() const;
  // The virtual bundles, in the group's order (fixed once the set-up has wrapped them).
  std::vector<IVirtualBundle*> virtualBundles() const;

 private:
  using Entry = std::pair<std::string, std::unique_ptr<IVirtualBundle>>;

  static engine::Routine SetUp(std::shared_ptr<CrossAssetBundleGroup> self, std::string manifestName,
                               std::vector<std::string> variantsFallback, Action onDone);
  static engine::Routine LoadAllRoutine(std::shared_ptr<CrossAssetBundleGroup> self, std::shared_ptr<Request> request);
  void GenerateBundleWrappers(AssetBundleGroup& group);
  void AddBundle(std::string key, std::unique_ptr<IVirtualBundle> bundle);
  IVirtualBundle* Find(std::string_view bundleName) const;
  IVirtualBundle& Existing(std::string_view bundleName) const;

  engine::Ref<AssetBundleGroup> _bundleGroup;
  engine::Ref<GameResSetting> _setting;
  std::vector<Entry> _gameBundleLoaders;
};

}  // namespace qv
