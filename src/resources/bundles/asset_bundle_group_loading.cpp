// The routines of a group: reading its manifest, loading every bundle, the upgrade.
#include <algorithm>
#include <stdexcept>
#include <unordered_set>

#include "engine/core/engine.h"
#include "resources/bundles/asset_bundle_group.h"
#include "services/logging/qv_debug.h"

namespace qv {

namespace {

// The group request's progress while sub-request `index` of `count` is at `sub`.
float Interpolated(size_t index, size_t count, float sub) {
  // Both callers pass the size of the list they are walking, so the count is at least 1 here. With
  // count 4, index 1 and sub 0.5 the result is 0.25 + 0.125 = 0.375.
  const float step = 1.0f / static_cast<float>(count);
  return step * static_cast<float>(index) + step * std::clamp(sub, 0.0f, 1.0f);
}

}  // namespace

std::shared_ptr<AssetBundleGroup::Request> AssetBundleGroup::LoadManifest(std::vector<std::string> variantsFallback,
                                                                          int32_t version) {
  if (!_manifestLoader) throw std::runtime_error("AssetBundleGroup has no manifest loader");
  QVDebug::Log("Load manifest " + manifestName() + ",version = " + std::to_string(version));
  _manifestLoader->UpdateVersion(version);
  return StartManifestLoad(std::move(variantsFallback));
}

std::shared_ptr<AssetBundleGroup::Request> AssetBundleGroup::LoadManifest(std::vector<std::string> variantsFallback,
                                                                          int32_t version,
                                                                          const std::string& hashCode) {
  if (!_manifestLoader) throw std::runtime_error("AssetBundleGroup has no manifest loader");
  QVDebug::Log("Load manifest " + manifestName() + ",version = " + std::to_string(version) + ",hash = " + hashCode);
  // The order matters: UpdateVersion puts the loader in version mode and UpdateHash then puts it
  // in hash mode, so a given hash wins over the version. With an empty hash the version decides.
  _manifestLoader->UpdateVersion(version);
  if (!hashCode.empty()) _manifestLoader->UpdateHash(engine::Hash128::Parse(hashCode));
  return StartManifestLoad(std::move(variantsFallback));
}

std::shared_ptr<AssetBundleGroup::Request> AssetBundleGroup::StartManifestLoad(
    std::vector<std::string> variantsFallback) {
  auto request = std::make_shared<Request>();
  // Weak: the request holds this callback.
  std::weak_ptr<Request> weak = request;
  engine::Ref<AssetBundleGroup> self = this;
  // Set before StartLoad, because the first step of the load runs inside that call and may already
  // complete the request. If the group's handle reads null by then, the callback does nothing.
  request->onDone = [weak, self, variants = std::move(variantsFallback)](engine::Object*) {
    AssetBundleGroup* group = self.get();
    std::shared_ptr<Request> done = weak.lock();
    if (group != nullptr && done) group->OnManifestLoaded(*done, variants);
  };
  _manifestLoader->StartLoad(request);
  return request;
}

// Called through NotifyDone when the manifest download ends. If nothing was loaded, LoadAsset
// throws, and the previous wrapper and bundle loaders stay as they were.
void AssetBundleGroup::OnManifestLoaded(Request& request, std::vector<std::string> variantsFallback) {
  engine::Object* asset = _manifestLoader->LoadAsset(engine::AssetBundleManifest::kAssetPath,
                                                     engine::AssetType::Of<engine::AssetBundleManifest>());
  auto* manifest = dynamic_cast<engine::AssetBundleManifest*>(asset);
  // Done before the null check so that the loader is free for the next LoadManifest on both paths;
  // StartLoad throws on a loader that still holds a bundle. Passing false keeps the manifest
  // object, which the wrapper goes on using.
  _manifestLoader->Unload(false);
  if (manifest == nullptr) {
    // A manifest bundle that holds no manifest is no successful manifest load.
    request.success = false;
    throw std::runtime_error("Load manifest failed! : " + manifestName());
  }
  _manifestWrapper = std::make_unique<AssetBundleManifestWrapper>(manifest, std::move(variantsFallback));
  ReGenerateBundleLoaders();
}

void AssetBundleGroup::ReGenerateBundleLoaders() {
  const std::vector<std::string>& names = _manifestWrapper->GetAllAssetBundles();
  const std::unordered_set<std::string_view> chosen(names.begin(), names.end());
  for (auto it = _bundleLoaders.begin(); it != _bundleLoaders.end();) {
    if (chosen.count(it->first) != 0) {
      ++it;
      continue;
    }
    // Holds the loader past the erase, which destroys the list's own pointer to it.
    const LoaderPtr gone = it->second;
    it = _bundleLoaders.erase(it);
    gone->Unload(true);
  }
  for (const std::string& name : names) {
    const engine::Hash128 hash = _manifestWrapper->GetAssetBundleHash(name);
    if (const LoaderPtr* loader = Find(name)) {
      (*loader)->UpdateHash(hash);
    } else {
      _bundleLoaders.emplace_back(name, std::make_shared<AssetBundleLoader>(name, hash, std::vector<std::string>()));
    }
  }
}

std::shared_ptr<AssetBundleGroup::Request> AssetBundleGroup::LoadAllAssetBundles() {
  auto request = std::make_shared<Request>();
  StartCoroutine(LoadAllRoutine(request));
  return request;
}

engine::Routine AssetBundleGroup::LoadAllRoutine(std::shared_ptr<Request> request) {
  if (!_manifestWrapper) {
    QVDebug::LogError("Manifest is null!! Try load manifest first");
    request->NotifyDone(nullptr, false);
    co_return;
  }
  // The loaders as the run starts: a manifest read meanwhile does not disturb the walk.
  const std::vector<LoaderPtr> loaders = GetAllBundleLoaders();
  bool allLoaded = true;
  for (size_t i = 0; i < loaders.size(); ++i) {
    const LoaderPtr& loader = loaders[i];
    // A loader whose wanted hash was changed by ReGenerateBundleLoaders no longer counts as
    // latest, so its bundle is loaded again.
    if (loader->IsLatestLoader()) continue;
    // LoadAsync throws on a loaded loader, so an outdated copy has to go first, along with its
    // assets.
    loader->Unload(true);
    const std::shared_ptr<Request> sub = loader->LoadAsync();
    while (!sub->isDone) {
      request->progress = Interpolated(i, loaders.size(), sub->progress);
      co_await engine::NextFrame{};
    }
    // A bundle that failed is no success of the whole run; the others still get their turn.
    allLoaded = allLoaded && sub->success;
  }
  request->NotifyDone(nullptr, allLoaded);
}

std::shared_ptr<AssetBundleGroup::Request> AssetBundleGroup::UpgradeAssetBundles() {
  auto request = std::make_shared<Request>();
  StartCoroutine(UpgradeRoutine(request));
  return request;
}

// Loads the uncached bundles one after another and, unlike LoadAllRoutine, stops at the first
// failure. Bundles loaded before that stay loaded, and the loaders after it are not touched.
engine::Routine AssetBundleGroup::UpgradeRoutine(std::shared_ptr<Request> request) {
  if (!_manifestWrapper) {
    QVDebug::LogError("Manifest is null, Upgrade failed!");
    request->NotifyDone(nullptr, false);
    co_return;
  }
  const std::vector<LoaderPtr> loaders = GetUncachedLoaders();
  for (size_t i = 0; i < loaders.size(); ++i) {
    const LoaderPtr& loader = loaders[i];
    loader->Unload(true);
    QVDebug::Log("[AssetBundleManager] Start Upgrade ==>" + loader->bundleName());
    // The asset fields describe the bundle about to load, so they are set before LoadAsync;
    // assetProgress goes back to 0 because it still holds the previous bundle's 1.
    request->assetSize = loader->byteSize();
    request->assetName = loader->bundleName();
    request->isAssetCached = loader->IsVersionCached();
    request->assetProgress = 0;
    const std::shared_ptr<Request> sub = loader->LoadAsync();
    while (!sub->isDone) {
      request->progress = Interpolated(i, loaders.size(), sub->progress);
      request->assetProgress = sub->progress;
      co_await engine::NextFrame{};
    }
    if (!sub->success) {
      request->NotifyDone(nullptr, false);
      co_return;
    }
    // The loop above ends without copying the final progress: the last poll may have read 0.8 when
    // the load finishes. Showing 1 for one frame lets a watcher see this bundle complete before
    // the next one resets the field.
    if (request->assetProgress != 1) {
      request->assetProgress = 1;
      co_await engine::NextFrame{};
    }
  }
  request->NotifyDone(nullptr, true);
}

}  // namespace qv
