// The bundles of one manifest: a loader for the manifest bundle, the manifest read from it, one
// bundle chosen per base name among the manifest's variant bundles (by a fallback list of
// variants), one loader per chosen bundle, and routines over frames that load every bundle or
// bring the outdated ones up to date, reporting through requests. A registry of the current
// engine holds one group per manifest name.
//
// A group is a component on its own object (manifest name + "_AssetBundleManager", kept across
// scene loads); its load-all and upgrade routines run there, the manifest load on the shared
// CoroutineRunner. Misuse throws std::runtime_error with the message scripts see. Main thread
// only.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/assets/bundle_manifest.h"
#include "engine/assets/hash128.h"
#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "resources/bundles/asset_bundle_loader.h"
#include "resources/bundles/asset_bundle_request.h"

namespace qv {

class AssetBundleGroup : public engine::Behaviour {
 public:
  using Request = AssetBundleGroupRequest;
  using LoaderPtr = std::shared_ptr<AssetBundleLoader>;

  // The manifest as the group reads it: the bundle names chosen among its variant bundles.
  class AssetBundleManifestWrapper {
   public:
    AssetBundleManifestWrapper(engine::Ref<engine::AssetBundleManifest> manifest, std::vector<std::string> variants);

    // Per base name, in the order of first appearance, the first fallback variant the manifest
    // holds (base name + "." + variant), else the first name of that base name.
    std::vector<std::string> GenerateBundleNames() const;
    // The chosen names (not every name of the manifest).
    const std::vector<std::string>& GetAllAssetBundles() const { return _bundleNames; }
    engine::Hash128 GetAssetBundleHash(std::string_view fullname) const;
    // The first chosen name whose base name is `mainName`.
    std::optional<std::string> FindBundleNameWithVariant(std::string_view mainName) const;

    engine::Ref<engine::AssetBundleManifest> manifest;

   private:
    std::vector<std::string> _variantsFallback;
    std::vector<std::string> _bundleNames;
  };

  // The last path component without its extension ("ui/main.sd" -> "main").
  static std::string_view BaseNameOf(std::string_view bundleName);

  // --- registry -----------------------------------------------------------------------------
  // A new group on its own object; throws when the name is registered.
  static AssetBundleGroup* CreateManager(const std::string& manifestName, std::vector<std::string> urls);
  // The registered group; throws when there is none.
  static AssetBundleGroup* GetManager(const std::string& manifestName);
  static AssetBundleGroup* GetOrCreateManager(const std::string& manifestName);
  // Unloads the group's bundles and drops it from the registry; its object stays.
  static void RemoveManager(const std::string& manifestName);

  // --- manifest -----------------------------------------------------------------------------
  // A new manifest loader in version mode (-1) for `manifestName` and `urls`.
  void SetupManifestConfig(const std::string& manifestName, std::vector<std::string> urls);
  const LoaderPtr& manifestLoader() const { return _manifestLoader; }
  // The manifest read last, or null before any.
  const AssetBundleManifestWrapper* manifest() const { return _manifestWrapper.get(); }
  const std::string& manifestName() const;
  // Loads the manifest bundle in version `version` (or `hashCode`, when not empty), reads its
  // manifest, unloads it and regenerates the loaders, all before the request's waiters resume.
  // The request fails when the bundle did not load or holds no manifest; the loaders stay as
  // they were then.
  std::shared_ptr<Request> LoadManifest(std::vector<std::string> variantsFallback, int32_t version);
  std::shared_ptr<Request> LoadManifest(std::vector<std::string> variantsFallback, int32_t version,
                                        const std::string& hashCode);

  // --- loaders ------------------------------------------------------------------------------
  // Names of the loaded loaders, in the group's order.
  std::vector<std::string> loadedBundleNames() const;
  const LoaderPtr& GetBundleLoader(std::string_view bundleName) const;
  // The loader of the chosen bundle of base name `mainName`, or null; throws before a manifest.
  LoaderPtr GetBundleLoaderWithMainName(std::string_view mainName) const;
  std::vector<LoaderPtr> GetAllBundleLoaders() const;
  bool ContainsBundleLoader(std::string_view bundleName) const { return Find(bundleName) != nullptr; }
  // The first loader that holds `filepath` gives its name; each one asked must be loaded.
  bool Contains(std::string_view filepath, std::string& bundleName) const;
  void UnloadBundle(std::string_view bundleName, bool unloadAll);
  // Unloads every loader with its assets; the loaders stay, the manifest loader is untouched.
  void UnloadAll();
  // Unloads and removes that very loader; nothing when it is not in the group.
  void RemoveBundleLoader(const LoaderPtr& bundleLoader);
  // Loads every loader that is not current, one after another. The request succeeds when every
  // one of them loaded; a failure does not stop the others.
  std::shared_ptr<Request> LoadAllAssetBundles();
  // Loads every asset of every loader (each must be loaded).
  void LoadAllAssets();
  bool CheckIsAllAssetBundlesCached() const;
  // Every loader current; with `ignoreMeta`, loaders whose name contains "_meta" do not count.
  bool CheckIsAllAssetBundlesLatest(bool ignoreMeta) const;
  // The loaders that are not current (not loaded, or loaded in another hash or version).
  std::vector<LoaderPtr> GetUncachedLoaders() const;
  // Loads the loaders that are not current one after another, reporting the one in progress on
  // the request; the first failure fails the request and ends the upgrade.
  std::shared_ptr<Request> UpgradeAssetBundles();

 private:
  struct Registry;
  static Registry& Dict();

  const LoaderPtr* Find(std::string_view bundleName) const;
  std::shared_ptr<Request> StartManifestLoad(std::vector<std::string> variantsFallback);
  // The completion step of a manifest load.
  void OnManifestLoaded(Request& request, std::vector<std::string> variantsFallback);
  void ReGenerateBundleLoaders();
  engine::Routine LoadAllRoutine(std::shared_ptr<Request> request);
  engine::Routine UpgradeRoutine(std::shared_ptr<Request> request);

  std::vector<std::pair<std::string, LoaderPtr>> _bundleLoaders;
  std::unique_ptr<AssetBundleManifestWrapper> _manifestWrapper;
  LoaderPtr _manifestLoader;
};

}  // namespace qv
