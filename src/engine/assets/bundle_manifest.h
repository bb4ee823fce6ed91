// The manifest asset ("assetbundlemanifest") of a manifest bundle: every bundle of a build in a
// stable order, each with its 128-bit content hash and the bundles it depends on. Main thread
// only, like every asset.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/hash128.h"
#include "engine/core/object.h"

namespace engine {

class AssetBundleManifest final : public Object {
 public:
  static constexpr std::string_view kAssetKind = "manifest";
  // The path under which a manifest bundle holds its manifest.
  static constexpr std::string_view kAssetPath = "assetbundlemanifest";

  struct Bundle {
    std::string name;
    Hash128 hash;
    std::vector<std::string> dependencies;  // direct ones, each a bundle of the same manifest
  };

  AssetBundleManifest(std::string name, std::vector<Bundle> bundles)
      : Object(std::move(name)), bundles_(std::move(bundles)) {}

  // Every bundle name, in the manifest's order.
  std::vector<std::string> GetAllAssetBundles() const;
  // The bundle's hash; the all-zero hash for a name the manifest does not list.
  Hash128 GetAssetBundleHash(std::string_view bundleName) const;
  std::vector<std::string> GetDirectDependencies(std::string_view bundleName) const;
  // Direct dependencies first, then theirs, each bundle once and never the bundle itself.
  std::vector<std::string> GetAllDependencies(std::string_view bundleName) const;
  const std::vector<Bundle>& bundles() const { return bundles_; }

  // The payload form of a manifest: what the content builder stores and the decoder reads.
  static std::vector<uint8_t> Encode(const std::vector<Bundle>& bundles);

 private:
  const Bundle* Find(std::string_view bundleName) const;
  std::vector<Bundle> bundles_;
};

}  // namespace engine
