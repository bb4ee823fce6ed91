// Builds asset bundles and the manifest bundle that lists them. Each bundle is made from one
// source folder; the manifest bundle holds the asset "assetbundlemanifest" with every bundle's
// name, content hash and dependencies, in the order the plan gives them. Equal sources give
// byte-identical bundles. Any thread; no engine needed.
#pragma once

#include <openssl/evp.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/assets/bundle_format.h"
#include "engine/assets/bundle_manifest.h"
#include "engine/assets/hash128.h"

namespace qvcontent {

struct BuiltBundle {
  std::string name;
  engine::Hash128 hash;
  uint32_t checksum = 0;  // the bundle file's checksum (what a download's crc check compares)
  uint64_t size = 0;
  std::filesystem::path file;
};

struct BundlePlan {
  std::string name;                       // lower-cased when built; may hold "/" for sub-folders
  std::string folder;                     // relative to the plan's source root
  std::vector<std::string> dependencies;  // names of other bundles of the plan
};

struct BuildPlan {
  std::filesystem::path sourceRoot;
  std::filesystem::path outputDir;
  std::string manifestName;  // empty: no manifest bundle
  std::vector<BundlePlan> bundles;
  bool compress = true;
  // Called once a bundle file is written (the manifest bundle last); may be empty.
  std::function<void(const BuiltBundle&)> onBundleBuilt;
};

struct BuildResult {
  bool ok = false;
  std::string error;
  std::vector<BuiltBundle> bundles;
  BuiltBundle manifest;  // set when the plan names a manifest
};

// The content hash of a bundle: MD5 over every asset's path, kind and bytes in path order.
engine::Hash128 ContentHash(const std::vector<engine::BundleAssetSource>& assets);

// The content hash taken one asset at a time, the assets added in path order.
class ContentHasher {
 public:
  ContentHasher();
  ~ContentHasher();
  ContentHasher(const ContentHasher&) = delete;
  ContentHasher& operator=(const ContentHasher&) = delete;
  void Add(const engine::BundleAssetSource& asset);
  engine::Hash128 Finish();

 private:
  EVP_MD_CTX* md_;
};

// One bundle file of `assets` (sorted by path, checked by kind). Throws std::invalid_argument
// for an asset that fails its check or that the format cannot hold.
std::vector<uint8_t> BuildBundle(const std::string& name, std::vector<engine::BundleAssetSource> assets,
                                 bool compress = true);

// The manifest bundle `manifestName` listing `bundles`.
std::vector<uint8_t> BuildManifestBundle(const std::string& manifestName,
                                         const std::vector<engine::AssetBundleManifest::Bundle>& bundles);

// Builds every bundle of the plan into outputDir/<name>, then the manifest bundle into
// outputDir/<manifestName>. Source files are read one at a time as their bundle is written, so
// memory stays near the largest file. Stops at the first error.
BuildResult BuildContent(const BuildPlan& plan);

}  // namespace qvcontent
