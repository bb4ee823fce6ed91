// The routines of a resource group: its set-up and the loading of all its bundles.
#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "resources/game_res/cross_asset_bundle_group.h"
#include "resources/game_res/game_res.h"
#include "resources/game_res/virtual_bundles.h"
#include "services/logging/qv_debug.h"

namespace qv {

namespace {

std::string Lower(std::string text) {
  // The lambda takes unsigned char because std::tolower is undefined for negative values, which a
  // plain char can hold for bytes outside ASCII.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

// The asset-bundle group, or the error that ends a routine whose group object went away.
AssetBundleGroup& Alive(const engine::Ref<AssetBundleGroup>& group, const std::string& manifestName) {
  if (AssetBundleGroup* live = group.get()) return *live;
  throw std::runtime_error("AssetBundleManager of " + manifestName + " was destroyed during set-up");
}

}  // namespace

// shared_from_this needs the group to be owned by a shared_ptr already; on any other object it
// throws std::bad_weak_ptr. The pointer handed to SetUp keeps the group alive while the routine
// waits over frames.
engine::Routine CrossAssetBundleGroup::_LoadSettingAndManifest(std::string manifestName,
                                                               std::vector<std::string> variantsFallback,
                                                               Action onDone) {
  return SetUp(shared_from_this(), std::move(manifestName), std::move(variantsFallback), std::move(onDone));
}

// Static with all parameters by value, so the coroutine frame owns everything it uses after a
// wait; references to a caller's locals would dangle by then.
engine::Routine CrossAssetBundleGroup::SetUp(std::shared_ptr<CrossAssetBundleGroup> self, std::string manifestName,
                                             std::vector<std::string> variantsFallback, Action onDone) {
  if (self->_bundleGroup) throw std::runtime_error("GameRes already setuped");
  // Stored before the first wait, so a second set-up of the same group throws even while the first
  // is still reading the manifest.
  self->_bundleGroup = AssetBundleGroup::GetOrCreateManager(manifestName);

  // A failed manifest load leaves the group with the loaders it had before.
  const std::shared_ptr<Request> manifest = Alive(self->_bundleGroup, manifestName).LoadManifest(variantsFallback, -1);
  while (!manifest->isDone) co_await engine::NextFrame{};

  // Fetched again after the wait, since the group object may have been destroyed in the frames
  // between.
  AssetBundleGroup& group = Alive(self->_bundleGroup, manifestName);
  // A manifest named "Game" gives "game_meta" here.
  const std::string settingName = Lower(group.manifestName() + "_meta");
  if (group.ContainsBundleLoader(settingName)) {
    // Held as a shared pointer, so the loader outlives the wait below whatever happens to the
    // group.
    const LoaderPtr loader = group.GetBundleLoader(settingName);
    if (!loader->isLoaded()) {
      const std::shared_ptr<Request> load = loader->LoadAsync();
      while (!load->isDone) co_await engine::NextFrame{};
    }
    // When the load failed, the setting stays null and the set-up goes on with plain bundles.
    if (loader->isLoaded()) {
      const std::vector<std::string> names = loader->GetAllAssetNames();
      const std::string assetName = names.empty() ? std::string() : names.front();
      // Only the first listed asset is tried as the setting.
      if (!names.empty()) self->_setting = loader->LoadAsset<GameResSetting>(assetName);
      // The setting object stays usable without its bundle.
      loader->Unload(false);
      // Logged without throwing: the null setting makes GenerateBundleWrappers wrap each loader as
      // a plain bundle.
      if (!self->_setting) QVDebug::LogError("Cant not load GameResSetting:" + settingName + ":" + assetName);
    }
  }
  // Checked once more because loading the meta bundle may have waited too. The wrapping comes
  // before onDone, so whoever is told finds the bundles in place.
  self->GenerateBundleWrappers(Alive(self->_bundleGroup, manifestName));
  onDone();
}

std::shared_ptr<CrossAssetBundleGroup::Request> CrossAssetBundleGroup::LoadAllBundlesAsync() {
  // The request is shared by the caller and the routine: the routine writes progress into it and
  // marks it done at the end.
  auto request = std::make_shared<Request>();
  GameRes::RunCoroutine(LoadAllRoutine(shared_from_this(), request));
  return request;
}

engine::Routine CrossAssetBundleGroup::LoadAllRoutine(std::shared_ptr<CrossAssetBundleGroup> self,
                                                      std::shared_ptr<Request> request) {
  const size_t count = self->_gameBundleLoaders.size();
  // Each bundle owns an equal slice of the progress. With 4 bundles the step is 0.25, so the third
  // one (i = 2) at half its load reports 0.5 + 0.125 = 0.625. An empty group skips the loop and
  // ends as a success.
  const float step = count == 0 ? 0.0f : 1.0f / static_cast<float>(count);
  bool allLoaded = true;
  for (size_t i = 0; i < count; ++i) {
    IVirtualBundle& bundle = *self->_gameBundleLoaders[i].second;
    // Its slice is not reported by itself; it shows up once a later bundle reports, because the
    // base is computed from the index.
    if (bundle.isLoaded()) continue;
    const std::shared_ptr<Request> sub = bundle.LoadAsync();
    while (!sub->isDone) {
      // The clamp keeps a bundle's own progress inside its slice.
      request->progress = step * static_cast<float>(i) + step * std::clamp(sub->progress, 0.0f, 1.0f);
      co_await engine::NextFrame{};
    }
    // A bundle that failed is no success of the whole load; the others still get their turn.
    allLoaded = allLoaded && sub->success;
  }
  request->NotifyDone(nullptr, allLoaded);
}

}  // namespace qv
