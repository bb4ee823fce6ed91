/*
 * Opens and closes resource groups and loads assets across them. The static calls go to the
 * current group registry for the groups and to the single facade object for its routines and
 * default folder. Opening a group records the set-up, runs it as a routine and registers the group
 * when it completes; only registered groups are searched. Full-path loads pick one bundle through
 * the registry, while loads by bundle key walk the groups themselves.
 */
#include "resources/game_res/game_res.h"

#include <stdexcept>

#include "engine/assets/json_asset.h"
#include "engine/assets/resources.h"
#include "engine/core/scene_singleton.h"
#include "resources/game_res/res_group_registry.h"
#include "resources/game_res/virtual_bundles.h"

namespace qv {

GameRes* GameRes::INSTANCE() {
  if (GameRes* live = engine::SceneSingleton<GameRes>::Live()) return live;
  GameRes* found = engine::SceneSingleton<GameRes>::Get("GameResManager");
  engine::DontDestroyOnLoad(found->gameObject());
  return found;
}

void GameRes::Destroy() {
  // Makes sure there is a facade to destroy, so a call without one first looks one up or creates
  // it.
  INSTANCE();
  engine::SceneSingleton<GameRes>::DestroyInstance();
}

void GameRes::Awake() {
  engine::SceneSingleton<GameRes>::Set(this);
  engine::DontDestroyOnLoad(gameObject());
}

void GameRes::OnDestroy() { engine::SceneSingleton<GameRes>::Release(this); }

void GameRes::set_loadMode(GameResLoadMode mode) { INSTANCE()->_loadMode = mode; }

engine::Routine GameRes::RunCoroutine(engine::Routine routine) {
  return INSTANCE()->StartCoroutine(std::move(routine));
}

// The order of the steps matters: a registered name is refused, a running set-up is joined, and
// only then is a new one begun. It is recorded before its routine starts, so that later calls can
// find and join it.
void GameRes::CreateAsync(const std::string& manifestName, GroupCallback onDone,
                          std::vector<std::string> varientParttern) {
  if (!onDone) throw std::invalid_argument("CreateAsync: onDone is required");
  ResGroupRegistry& registry = ResGroupRegistry::Current();
  if (registry.Find(manifestName) != nullptr) throw std::runtime_error("Already Created GameRes : " + manifestName);
  // A second open of a manifest that is being set up waits for that set-up rather than
  // reading the same manifest and setting bundle a second time.
  if (registry.JoinSetUp(manifestName, onDone)) return;
  auto group = std::make_shared<CrossAssetBundleGroup>();
  const uint64_t id = registry.BeginSetUp(manifestName, std::move(onDone));
  // The callback captures by value because this call may return long before the set-up ends. Its
  // group pointer hands the finished group to the registry, and the id tells the registry which
  // set-up has completed.
  engine::Routine setUp = group->_LoadSettingAndManifest(
      manifestName, std::move(varientParttern),
      [group, manifestName, id] { ResGroupRegistry::Current().CompleteSetUp(manifestName, id, group); });
  registry.SetUpStarted(manifestName, id, RunCoroutine(std::move(setUp)));
}

bool GameRes::ContainsResGroup(std::string_view manifest) {
  return ResGroupRegistry::Current().Find(manifest) != nullptr;
}

GameRes::GroupPtr GameRes::GetResGroup(std::string_view manifest) {
  const GroupPtr* group = ResGroupRegistry::Current().Find(manifest);
  return group ? *group : nullptr;
}

void GameRes::UnloadResGroup(std::string_view manifest) {
  ResGroupRegistry& registry = ResGroupRegistry::Current();
  const GroupPtr* registered = registry.Find(manifest);
  if (registered == nullptr) return;
  // A copy, because the found pointer refers to the registry's own entry, which Remove takes away;
  // the group stays alive until this method returns.
  const GroupPtr group = *registered;
  group->UnloadAllBundles();
  registry.Remove(manifest);
}

// "UI/a.png" becomes "Assets/Game/UI/a.png" with the default folder. The folder is searched for
// anywhere in the path, not just at its start. The result views either the argument or the shared
// buffer, so it holds only until the next call that adds the prefix.
std::string_view GameRes::ResolvePath(std::string_view fullPath) {
  if (fullPath.find(defaultResFolder) != std::string_view::npos) return fullPath;
  _pathScratch.assign(defaultResFolder);
  _pathScratch.push_back('/');
  _pathScratch.append(fullPath);
  return _pathScratch;
}

engine::Object* GameRes::Load(std::string_view fullPath, const engine::AssetType& type) {
  const std::string_view path = INSTANCE()->ResolvePath(fullPath);
  CrossAssetBundleGroup::IVirtualBundle* bundle = ResGroupRegistry::Current().FindBundleOf(path);
  // Only the first bundle that holds the path is tried; a load that gives null does not move on to
  // a later group.
  return bundle ? bundle->LoadAsset(path, type) : nullptr;
}

void GameRes::LoadAsync(std::string_view fullPath, const engine::AssetType& type, AssetCallback onDone) {
  if (!onDone) throw std::invalid_argument("LoadAsync: onDone is required");
  const std::string_view path = INSTANCE()->ResolvePath(fullPath);
  CrossAssetBundleGroup::IVirtualBundle* bundle = ResGroupRegistry::Current().FindBundleOf(path);
  if (bundle == nullptr) {
    onDone(nullptr);
    return;
  }
  // The path may still view the shared buffer here, which the next full-path load can overwrite,
  // so it must not be kept past this call as a view.
  bundle->LoadAssetAsync(path, type, std::move(onDone));
}

engine::Object* GameRes::Load(std::string_view bundleName, std::string_view relativePath,
                              const engine::AssetType& type) {
  const ResGroupRegistry::Groups& groups = ResGroupRegistry::Current().groups();
  // By index, holding each group: nothing a load does may pull the registry from under the walk.
  for (size_t i = 0; i < groups.size(); ++i) {
    const GroupPtr group = groups[i].second;
    // Skipping groups without the key matters, because LoadAsset throws for an unknown one. A
    // group that has the key but gives null lets the walk go on to the next.
    if (!group->ContainsBundle(bundleName)) continue;
    if (engine::Object* asset = group->LoadAsset(bundleName, relativePath, type)) return asset;
  }
  return nullptr;
}

void GameRes::LoadResourcesAysnc(const std::string& assetName, AssetCallback onLoadDone) {
  StartCoroutine(LoadResourceOverFrames(assetName, std::move(onLoadDone)));
}

// Takes both arguments by value so that they belong to the routine and not to the caller.
engine::Routine GameRes::LoadResourceOverFrames(std::string assetName, AssetCallback onLoadDone) {
  // Built-in resources are read whole when asked for, so the load has finished by its first check.
  engine::Object* asset = engine::Resources::Load<engine::JsonAsset>(assetName);
  // The callback is optional here, unlike in LoadAsync, so an empty one is skipped.
  if (onLoadDone) onLoadDone(asset);
  // Nothing is awaited; this statement is what makes the function a coroutine.
  co_return;
}

}  // namespace qv
