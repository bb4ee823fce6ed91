// The registry of groups and the loaders of a group.
#include "resources/bundles/asset_bundle_group.h"

#include <stdexcept>
#include <unordered_map>

#include "engine/core/engine.h"
#include "services/logging/qv_debug.h"

namespace qv {

// The groups of one engine by manifest name; a group whose object was destroyed reads as absent.
struct AssetBundleGroup::Registry {
  explicit Registry(engine::Engine&) {}
  std::unordered_map<std::string, engine::Ref<AssetBundleGroup>> groups;
};

AssetBundleGroup::Registry& AssetBundleGroup::Dict() { return engine::Engine::Current().Module<Registry>(); }

AssetBundleGroup* AssetBundleGroup::CreateManager(const std::string& manifestName, std::vector<std::string> urls) {
  Registry& dict = Dict();
  // An entry whose group object was destroyed does not count as existing, so its name can be used
  // again.
  if (auto it = dict.groups.find(manifestName); it != dict.groups.end() && it->second)
    throw std::runtime_error("Already existed AssetBundleManager named " + manifestName);
  engine::Engine& engine = engine::Engine::Current();
  engine::GameObject* object = engine.CreateGameObject(manifestName + "_AssetBundleManager");
  AssetBundleGroup* group = object->AddComponent<AssetBundleGroup>();
  group->SetupManifestConfig(manifestName, std::move(urls));
  engine.DontDestroyOnLoad(object);
  // Assigns rather than inserts, since a stale entry of a destroyed group may still hold the key.
  // Coming last, it registers nothing when an earlier step throws.
  dict.groups[manifestName] = group;
  return group;
}

AssetBundleGroup* AssetBundleGroup::GetManager(const std::string& manifestName) {
  Registry& dict = Dict();
  if (auto it = dict.groups.find(manifestName); it != dict.groups.end() && it->second) return it->second.get();
  throw std::runtime_error("AssetBundleManager with manifest :" + manifestName + " ,have not been loaded!");
}

AssetBundleGroup* AssetBundleGroup::GetOrCreateManager(const std::string& manifestName) {
  Registry& dict = Dict();
  if (auto it = dict.groups.find(manifestName); it != dict.groups.end() && it->second) return it->second.get();
  return CreateManager(manifestName, {});
}

void AssetBundleGroup::RemoveManager(const std::string& manifestName) {
  Registry& dict = Dict();
  auto it = dict.groups.find(manifestName);
  if (it == dict.groups.end()) return;
  // Null here means the group's object is already destroyed, which leaves only the registry entry
  // to drop.
  if (AssetBundleGroup* group = it->second.get()) group->UnloadAll();
  dict.groups.erase(manifestName);
}

// Replaces only the manifest loader; a manifest read earlier and its bundle loaders stay in place.
void AssetBundleGroup::SetupManifestConfig(const std::string& manifestName, std::vector<std::string> urls) {
  _manifestLoader = std::make_shared<AssetBundleLoader>(manifestName, -1, std::move(urls));
}

// The static empty text gives the reference something to bind to before set-up. Otherwise it
// refers into the manifest loader and must not outlive it.
const std::string& AssetBundleGroup::manifestName() const {
  static const std::string kNone;
  return _manifestLoader ? _manifestLoader->bundleName() : kNone;
}

// The result points at a slot of the loader list, as does the reference GetBundleLoader makes from
// it, so copy the shared pointer before changing the list.
const AssetBundleGroup::LoaderPtr* AssetBundleGroup::Find(std::string_view bundleName) const {
  for (const auto& [name, loader] : _bundleLoaders)
    if (name == bundleName) return &loader;
  return nullptr;
}

std::vector<std::string> AssetBundleGroup::loadedBundleNames() const {
  std::vector<std::string> names;
  for (const auto& [name, loader] : _bundleLoaders)
    if (loader->isLoaded()) names.push_back(name);
  return names;
}

const AssetBundleGroup::LoaderPtr& AssetBundleGroup::GetBundleLoader(std::string_view bundleName) const {
  if (const LoaderPtr* loader = Find(bundleName)) return *loader;
  throw std::runtime_error("Does not contains a bundle loader : " + std::string(bundleName));
}

AssetBundleGroup::LoaderPtr AssetBundleGroup::GetBundleLoaderWithMainName(std::string_view mainName) const {
  if (!_manifestWrapper) throw std::runtime_error("Manifest should be loaded first!");
  // Null means that no chosen name has this base name. A chosen name whose loader is gone, as
  // after RemoveBundleLoader, throws in GetBundleLoader instead.
  const std::optional<std::string> name = _manifestWrapper->FindBundleNameWithVariant(mainName);
  return name ? GetBundleLoader(*name) : nullptr;
}

std::vector<AssetBundleGroup::LoaderPtr> AssetBundleGroup::GetAllBundleLoaders() const {
  std::vector<LoaderPtr> loaders;
  loaders.reserve(_bundleLoaders.size());
  for (const auto& entry : _bundleLoaders) loaders.push_back(entry.second);
  return loaders;
}

bool AssetBundleGroup::Contains(std::string_view filepath, std::string& bundleName) const {
  // Cleared first, so a miss leaves no earlier name behind. Loaders after the first hit are not
  // asked and need not be loaded.
  bundleName.clear();
  for (const auto& [name, loader] : _bundleLoaders) {
    if (loader->Contains(filepath)) {
      bundleName = name;
      return true;
    }
  }
  return false;
}

void AssetBundleGroup::UnloadBundle(std::string_view bundleName, bool unloadAll) {
  GetBundleLoader(bundleName)->Unload(unloadAll);
}

void AssetBundleGroup::UnloadAll() {
  for (const auto& [name, loader] : _bundleLoaders) {
    QVDebug::Log("unload ==> " + name);
    loader->Unload(true);
  }
}

void AssetBundleGroup::RemoveBundleLoader(const LoaderPtr& bundleLoader) {
  for (auto it = _bundleLoaders.begin(); it != _bundleLoaders.end(); ++it) {
    if (it->second != bundleLoader) continue;
    // An entry with an empty name stays in the group and is not unloaded.
    if (it->first.empty()) return;
    // The argument may refer into the list itself, as GetBundleLoader's result does, and the erase
    // would shift or end it. This copy keeps the loader alive for the Unload.
    const LoaderPtr keep = it->second;
    _bundleLoaders.erase(it);
    keep->Unload(true);
    return;
  }
}

void AssetBundleGroup::LoadAllAssets() {
  for (const auto& entry : _bundleLoaders) entry.second->LoadAllAssets();
}

// A group without loaders counts as cached, since no loader is there to fail the test.
bool AssetBundleGroup::CheckIsAllAssetBundlesCached() const {
  for (const auto& entry : _bundleLoaders)
    if (!entry.second->IsVersionCached()) return false;
  return true;
}

bool AssetBundleGroup::CheckIsAllAssetBundlesLatest(bool ignoreMeta) const {
  for (const auto& [name, loader] : _bundleLoaders) {
    // Matches anywhere in the name, so "ui_meta.sd" is skipped even when it is outdated.
    if (ignoreMeta && name.find("_meta") != std::string::npos) continue;
    if (!loader->IsLatestLoader()) return false;
  }
  return true;
}

// Tests for being current, not for being cached, so a cached bundle that is not loaded is listed
// too. "_meta" loaders are included, so the list can hold some even when
// CheckIsAllAssetBundlesLatest(true) returns true.
std::vector<AssetBundleGroup::LoaderPtr> AssetBundleGroup::GetUncachedLoaders() const {
  std::vector<LoaderPtr> loaders;
  for (const auto& entry : _bundleLoaders)
    if (!entry.second->IsLatestLoader()) loaders.push_back(entry.second);
  return loaders;
}

}  // namespace qv
