/*
 * Answers which asset bundles are known and with what hash, and edits their records. The lookups
 * all go through Find, which searches bundles, the list that Read and Write carry; SetBundle and
 * RemoveBundle work on bundleList.
 */
#include "boot/settings/game_bundle_setting.h"

#include <algorithm>

#include "boot/settings/built_in_setting.h"

namespace qv {

// Missing keys keep their defaults.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(GameAssetBundle, bundleName, manifestName, hash, size, isOnlyInPackage)

GameBundleSetting* GameBundleSetting::INSTANCE() { return BuiltInSetting<GameBundleSetting>::Get(ResourceName); }

void GameBundleSetting::Read(const nlohmann::json& document) { ReadField(document, "bundles", bundles); }

void GameBundleSetting::Write(nlohmann::json& document) const { document["bundles"] = bundles; }

// An empty manifestName matches any manifest, and the first match in list order wins. The pointer
// leads into the vector, so it must not be kept across a change of the list; GetBundle returns a
// copy instead.
const GameAssetBundle* GameBundleSetting::Find(std::string_view bundleName, std::string_view manifestName) const {
  auto it = std::find_if(bundles.begin(), bundles.end(), [&](const GameAssetBundle& b) {
    return b.bundleName == bundleName && (manifestName.empty() || b.manifestName == manifestName);
  });
  return it == bundles.end() ? nullptr : &*it;
}

std::string GameBundleSetting::GetBundleHash(std::string_view bundleName, std::string_view manifestName) const {
  const GameAssetBundle* bundle = Find(bundleName, manifestName);
  return bundle != nullptr ? bundle->hash : std::string();
}

std::optional<GameAssetBundle> GameBundleSetting::GetBundle(std::string_view bundleName,
                                                            std::string_view manifestName) const {
  const GameAssetBundle* bundle = Find(bundleName, manifestName);
  if (bundle == nullptr) return std::nullopt;
  return *bundle;
}

bool GameBundleSetting::IsBundleSameHash(std::string_view bundleHash, std::string_view bundleName,
                                         std::string_view manifestName) const {
  // Without this check an empty hash would count as equal to a record whose own hash is empty.
  if (bundleHash.empty()) return false;
  const GameAssetBundle* bundle = Find(bundleName, manifestName);
  return bundle != nullptr ? bundle->hash == bundleHash : false;
}

// Records are matched by bundleName alone: setting "ui" for manifest "A" and then for "B" leaves
// one record, now under "B".
void GameBundleSetting::SetBundle(std::string bundleName, std::string manifestName, std::string hash, int size,
                                  bool isOnlyInPackage) {
  auto it = std::find_if(bundleList.begin(), bundleList.end(),
                         [&](const GameAssetBundle& b) { return b.bundleName == bundleName; });
  if (it == bundleList.end()) {
    it = bundleList.emplace(bundleList.end());
    it->bundleName = std::move(bundleName);
  }
  it->manifestName = std::move(manifestName);
  it->hash = std::move(hash);
  it->size = size;
  it->isOnlyInPackage = isOnlyInPackage;
}

// The manifest comes first here, unlike in the lookups, and both are strings, so swapped arguments
// still compile. An empty bundleName removes all records of the manifest; an empty manifestName is
// no wildcard.
void GameBundleSetting::RemoveBundle(std::string_view manifestName, std::string_view bundleName) {
  std::erase_if(bundleList, [&](const GameAssetBundle& b) {
    return b.manifestName == manifestName && (bundleName.empty() || b.bundleName == bundleName);
  });
}

}  // namespace qv
