// The asset bundles shipped inside the application package, with the hash and size of each: a
// settings asset read from the built-in resource "bundleSetting" on first use. The resource
// system loads a bundle from the package copy when the wanted hash matches, and falls back to
// the packaged hash when the version package gives none. Look-ups read `bundles`, the saved
// list; edits change `bundleList`, which replaces `bundles` only when the asset is saved
// (ToJson). Main thread only.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/resources.h"

namespace qv {

// One bundle of the package.
struct GameAssetBundle {
  std::string bundleName;
  std::string manifestName;  // the manifest whose group the bundle belongs to
  std::string hash;          // as the engine's bundle manifest gives it
  int size = 0;              // bytes
  bool isOnlyInPackage = false;
  friend bool operator==(const GameAssetBundle&, const GameAssetBundle&) = default;
};

class GameBundleSetting final : public engine::DataAsset {
 public:
  static constexpr std::string_view ResourceName = "bundleSetting";

  // The asset; loaded again after it has been destroyed.
  static GameBundleSetting* INSTANCE();

  // Saved with the asset; what the look-ups read.
  std::vector<GameAssetBundle> bundles;
  // The editable mirror of `bundles`.
  std::vector<GameAssetBundle> bundleList;

  // The hash of the first saved entry named bundleName (and of manifestName unless it is
  // empty); "" when none matches.
  std::string GetBundleHash(std::string_view bundleName, std::string_view manifestName = "") const;
  // The entry the same search finds.
  std::optional<GameAssetBundle> GetBundle(std::string_view bundleName, std::string_view manifestName = "") const;
  // True when the packaged copy is the wanted one: bundleHash is not empty and equals the
  // packaged hash.
  bool IsBundleSameHash(std::string_view bundleHash, std::string_view bundleName,
                        std::string_view manifestName = "") const;

  // Updates the first entry of bundleList with that bundle name (whatever its manifest), or
  // appends one.
  void SetBundle(std::string bundleName, std::string manifestName, std::string hash, int size, bool isOnlyInPackage);
  // Removes from bundleList every entry of the manifest, or only those named bundleName.
  void RemoveBundle(std::string_view manifestName, std::string_view bundleName = "");
  // A copy of bundleList.
  std::vector<GameAssetBundle> GetAllPackageBundles() const { return bundleList; }

 private:
  void Read(const nlohmann::json& document) override;
  void Write(nlohmann::json& document) const override;
  void OnAfterLoad() override { bundleList = bundles; }
  void OnBeforeSave() override { bundles = bundleList; }
  const GameAssetBundle* Find(std::string_view bundleName, std::string_view manifestName) const;
};

}  // namespace qv
