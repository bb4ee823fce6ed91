// The bundles of a resource group and its asset queries.
#include "resources/game_res/cross_asset_bundle_group.h"

#include <stdexcept>

#include "resources/game_res/virtual_bundles.h"

namespace qv {

CrossAssetBundleGroup::CrossAssetBundleGroup() = default;
// Defined here rather than in the header because destroying the owned bundles needs the full type
// of IVirtualBundle, which the header only declares.
CrossAssetBundleGroup::~CrossAssetBundleGroup() = default;

// Walks the entries in order and compares keys exactly, so case matters. The group keeps ownership
// of the bundle it returns.
CrossAssetBundleGroup::IVirtualBundle* CrossAssetBundleGroup::Find(std::string_view bundleName) const {
  for (const auto& [key, bundle] : _gameBundleLoaders)
    if (key == bundleName) return bundle.get();
  return nullptr;
}

// The assertion throws for an unknown key, so the dereference after it never meets null. Methods
// that must not throw on a missing key use Find instead.
CrossAssetBundleGroup::IVirtualBundle& CrossAssetBundleGroup::Existing(std::string_view bundleName) const {
  AssertBundleExist(bundleName);
  return *Find(bundleName);
}

std::vector<std::string> CrossAssetBundleGroup::bundleKeys() const {
  std::vector<std::string> keys;
  keys.reserve(_gameBundleLoaders.size());
  for (const auto& entry : _gameBundleLoaders) keys.push_back(entry.first);
  return keys;
}

// The pointers are borrowed: they stay valid only as long as the group lives, so a holder must
// drop them when the group goes.
std::vector<CrossAssetBundleGroup::IVirtualBundle*> CrossAssetBundleGroup::virtualBundles() const {
  std::vector<IVirtualBundle*> bundles;
  bundles.reserve(_gameBundleLoaders.size());
  for (const auto& entry : _gameBundleLoaders) bundles.push_back(entry.second.get());
  return bundles;
}

void CrossAssetBundleGroup::AddBundle(std::string key, std::unique_ptr<IVirtualBundle> bundle) {
  // Keeps keys unique, since Find stops at the first match and a second bundle under the same key
  // could never be reached by key. The check also has to come before the key is moved into the
  // entry.
  if (Find(key) != nullptr) throw std::runtime_error("Duplicate bundle key in resource group: " + key);
  _gameBundleLoaders.emplace_back(std::move(key), std::move(bundle));
}

// An unknown key counts as not loaded and gives false, whereas LoadBundleAsync throws for it.
bool CrossAssetBundleGroup::IsBundleLoaded(std::string_view bundleName) const {
  const IVirtualBundle* bundle = Find(bundleName);
  return bundle != nullptr && bundle->isLoaded();
}

void CrossAssetBundleGroup::AssertBundleExist(std::string_view bundleName) const {
  if (Find(bundleName) != nullptr) return;
  std::string message = "Bundle Loader not existed:" + std::string(bundleName) + ",current loader:\n";
  for (const auto& entry : _gameBundleLoaders) message += entry.first + ",\n";
  throw std::runtime_error(message);
}

std::shared_ptr<CrossAssetBundleGroup::Request> CrossAssetBundleGroup::LoadBundleAsync(std::string_view bundleName) {
  return Existing(bundleName).LoadAsync();
}

void CrossAssetBundleGroup::UnloadBundle(std::string_view bundleName, bool all) {
  if (IVirtualBundle* bundle = Find(bundleName)) bundle->Unload(all);
}

void CrossAssetBundleGroup::UnloadAllBundles(bool unloadAll) {
  for (const auto& entry : _gameBundleLoaders) entry.second->Unload(unloadAll);
}

void CrossAssetBundleGroup::LoadAllAssets() {
  for (const auto& entry : _gameBundleLoaders) entry.second->LoadAllAssets();
}

engine::Object* CrossAssetBundleGroup::LoadAsset(std::string_view bundleName, std::string_view relativePath,
                                                 const engine::AssetType& type) {
  return Existing(bundleName).LoadAssetRelative(relativePath, type);
}

void CrossAssetBundleGroup::LoadAssetAsync(std::string_view bundleName, std::string_view relative,
                                           const engine::AssetType& type, AssetCallback onDone) {
  // Tested before the key is looked up, so a missing callback is reported even when the bundle key
  // is unknown too.
  if (!onDone) throw std::invalid_argument("LoadAssetAsync: onDone is required");
  Existing(bundleName).LoadAssetRelativeAsync(relative, type, std::move(onDone));
}

// Entry order decides which bundle wins when several hold the path. The walk ends at the first
// holder, so bundles after it are not asked and their load state does not matter.
CrossAssetBundleGroup::IVirtualBundle* CrossAssetBundleGroup::FindBundleOf(std::string_view path) const {
  for (const auto& entry : _gameBundleLoaders)
    if (entry.second->ContainsAsset(path)) return entry.second.get();
  return nullptr;
}

bool CrossAssetBundleGroup::TryLoadAsset(std::string_view fullPath, const engine::AssetType& type,
                                         engine::Object*& result) {
  // Cleared first so that a caller's old pointer never survives a miss. The return value tells a
  // path no bundle holds (false) from a bundle that holds it but loaded nothing (true with null).
  result = nullptr;
  IVirtualBundle* bundle = FindBundleOf(fullPath);
  if (bundle == nullptr) return false;
  result = bundle->LoadAsset(fullPath, type);
  return true;
}

// Drops the flag of TryLoadAsset, so null here means either that no bundle holds the path or that
// its load gave nothing.
engine::Object* CrossAssetBundleGroup::LoadAsset(std::string_view fullPath, const engine::AssetType& type) {
  engine::Object* result = nullptr;
  TryLoadAsset(fullPath, type, result);
  return result;
}

void CrossAssetBundleGroup::LoadAssetAsync(std::string_view fullPath, const engine::AssetType& type,
                                           AssetCallback onDone) {
  if (!onDone) throw std::invalid_argument("LoadAssetAsync: onDone is required");
  IVirtualBundle* bundle = FindBundleOf(fullPath);
  if (bundle == nullptr) {
    // Runs before this method returns, so a caller must have its own state ready before it asks.
    onDone(nullptr);
    return;
  }
  bundle->LoadAssetAsync(fullPath, type, std::move(onDone));
}

// The last step of the set-up, which fixes the keys and their search order. Without a setting each
// loader is wrapped under its own bundle name; with one, the setting's list gives both keys and
// order, and a loader that no entry of the list names gets no wrapper.
void CrossAssetBundleGroup::GenerateBundleWrappers(AssetBundleGroup& group) {
  const GameResSetting* setting = _setting.get();
  if (setting == nullptr) {
    for (LoaderPtr& loader : group.GetAllBundleLoaders()) {
      // The key is taken while the loader pointer is still held, because the next line moves that
      // pointer into the wrapper.
      std::string key = loader->bundleName();
      AddBundle(std::move(key), std::make_unique<BasicBundle>(std::move(loader)));
    }
    return;
  }
  for (const GameResSetting::BundleConfig& config : setting->assetBundlePaths) {
    LoaderPtr loader = group.GetBundleLoaderWithMainName(config.outputName);
    // An entry of the setting may name a bundle for which the group has no loader; it is skipped,
    // and its key is then unknown to this group.
    if (!loader) continue;
    AddBundle(config.outputName, std::make_unique<VariantBundle>(config, std::move(loader)));
  }
}

}  // namespace qv
