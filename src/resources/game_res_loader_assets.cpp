// Loading assets by path out of the registered bundles, and built-in resources.
#include "resources/game_res_loader.h"

#include "engine/assets/json_asset.h"
#include "engine/assets/resources.h"
#include "resources/res_paths.h"

namespace qv {

const std::string& GameResLoader::ResolvePath(std::string_view path) {
  // The rule reads the live loader's folder, which scripts may change on it.
  ApplyResPathRule(path, INSTANCE()->defaultResFolder, path_scratch_);
  return path_scratch_;
}

engine::AssetBundle* GameResLoader::GetResAssetBundle(std::string_view resFullPath, std::string_view manifestName,
                                                      std::string_view bundleName) {
  return _allAssetBundleMap.FindContaining(ResolvePath(resFullPath), manifestName, bundleName);
}

engine::Object* GameResLoader::LoadRes(std::string_view fullPath, const engine::AssetType& type,
                                       GameResLoadMode /*resLoadMode*/) {
  engine::AssetBundle* bundle = GetResAssetBundle(fullPath);
  return bundle ? bundle->LoadAsset(path_scratch_, type) : nullptr;
}

void GameResLoader::LoadResAsync(std::string_view fullPath, const engine::AssetType& type,
                                 AssetLoadDoneCallback onLoadDone, GameResLoadMode /*resLoadMode*/) {
  engine::AssetBundle* bundle = GetResAssetBundle(fullPath);
  if (bundle == nullptr) {
    if (onLoadDone) onLoadDone(nullptr);
    return;
  }
  StartCoroutine(LoadAssetOverFrames(bundle, path_scratch_, &type, std::move(onLoadDone)));
}

engine::Routine GameResLoader::LoadAssetOverFrames(engine::Ref<engine::AssetBundle> bundle, std::string path,
                                                   const engine::AssetType* type, AssetLoadDoneCallback onLoadDone) {
  engine::Object* asset = nullptr;
  if (bundle) {
    std::shared_ptr<engine::AssetBundleRequest> load = bundle->LoadAssetAsync(path, *type);
    while (!load->isDone()) co_await engine::NextFrame{};
    asset = load->asset();
  }
  if (onLoadDone) onLoadDone(asset);
}

void GameResLoader::LoadResourcesAysnc(const std::string& resName, AssetLoadDoneCallback onLoadDone) {
  StartCoroutine(LoadResourceOverFrames(resName, std::move(onLoadDone)));
}

engine::Routine GameResLoader::LoadResourceOverFrames(std::string resName, AssetLoadDoneCallback onLoadDone) {
  // Built-in resources are data assets read whole when asked for, so the load has completed
  // by its first check.
  engine::Object* asset = engine::Resources::Load<engine::JsonAsset>(resName);
  if (onLoadDone) onLoadDone(asset);
  co_return;
}

}  // namespace qv
