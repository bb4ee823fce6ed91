#include "tools/content/content_builder.h"

#include <openssl/evp.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <set>
#include <stdexcept>
#include <system_error>

#include "tools/content/asset_sources.h"
#include "tools/content/skeleton_checks.h"
#include "tools/content/sprite_sheets.h"

namespace qvcontent {

namespace fs = std::filesystem;

namespace {

constexpr const char* kManifestAssetName = "AssetBundleManifest";

void SortByPath(std::vector<engine::BundleAssetSource>& assets) {
  std::sort(assets.begin(), assets.end(),
            [](const auto& a, const auto& b) { return engine::AssetPathKey(a.path) < engine::AssetPathKey(b.path); });
}

// Bundle names become file paths under the output folder: plain relative segments only.
bool IsBundleName(const std::string& name) {
  if (name.empty() || name.front() == '/' || name.find('\\') != std::string::npos) return false;
  for (const auto& segment : fs::path(name))
    if (segment == "." || segment == ".." || segment.empty()) return false;
  return true;
}

bool WriteFile(const fs::path& file, const std::vector<uint8_t>& bytes, std::string& error) {
  std::error_code ec;
  fs::create_directories(file.parent_path(), ec);
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (!out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
    error = "cannot write " + file.string();
    return false;
  }
  return true;
}

engine::BundleAssetSource ManifestAsset(const std::vector<engine::AssetBundleManifest::Bundle>& bundles) {
  return {std::string(engine::AssetBundleManifest::kAssetPath), kManifestAssetName,
          std::string(engine::AssetBundleManifest::kAssetKind), engine::AssetBundleManifest::Encode(bundles)};
}

uint32_t ChecksumOf(std::vector<uint8_t> bytes) {
  std::string error;
  auto image = engine::BundleImage::Parse(std::move(bytes), error);
  return image ? image->checksum() : 0;
}

}  // namespace

engine::Hash128 ContentHash(const std::vector<engine::BundleAssetSource>& assets) {
  std::vector<const engine::BundleAssetSource*> sorted;
  for (const auto& a : assets) sorted.push_back(&a);
  std::sort(sorted.begin(), sorted.end(),
            [](const auto* a, const auto* b) { return engine::AssetPathKey(a->path) < engine::AssetPathKey(b->path); });
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> md(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
  EVP_DigestInit_ex(md.get(), EVP_md5(), nullptr);
  for (const auto* a : sorted) {
    const std::string key = engine::AssetPathKey(a->path);
    uint8_t size[8];
    for (int i = 0; i < 8; ++i) size[i] = static_cast<uint8_t>(static_cast<uint64_t>(a->bytes.size()) >> (8 * i));
    EVP_DigestUpdate(md.get(), key.c_str(), key.size() + 1);
    EVP_DigestUpdate(md.get(), a->kind.c_str(), a->kind.size() + 1);
    EVP_DigestUpdate(md.get(), size, sizeof size);
    EVP_DigestUpdate(md.get(), a->bytes.data(), a->bytes.size());
  }
  std::array<uint8_t, 16> digest{};
  unsigned int length = 0;
  EVP_DigestFinal_ex(md.get(), digest.data(), &length);
  return engine::Hash128(digest);
}

std::vector<uint8_t> BuildBundle(const std::string& name, std::vector<engine::BundleAssetSource> assets,
                                 bool compress) {
  std::string error;
  for (const auto& a : assets)
    if (!CheckAsset(a, error)) throw std::invalid_argument(error);
  if (!CheckSkeletons(assets, error)) throw std::invalid_argument(error);
  SortByPath(assets);
  return engine::EncodeBundle(name, assets, compress);
}

std::vector<uint8_t> BuildManifestBundle(const std::string& manifestName,
                                         const std::vector<engine::AssetBundleManifest::Bundle>& bundles) {
  return engine::EncodeBundle(manifestName, {ManifestAsset(bundles)}, true);
}

BuildResult BuildContent(const BuildPlan& plan) {
  BuildResult result;
  std::set<std::string> names;
  for (const BundlePlan& b : plan.bundles) {
    std::string name = engine::AssetPathKey(b.name);
    if (!IsBundleName(name) || !names.insert(name).second) {
      result.error = "bad or repeated bundle name \"" + b.name + "\"";
      return result;
    }
  }
  if (!plan.manifestName.empty() && (!IsBundleName(plan.manifestName) || names.count(plan.manifestName) > 0)) {
    result.error = "bad manifest name \"" + plan.manifestName + "\"";
    return result;
  }

  std::vector<engine::AssetBundleManifest::Bundle> listed;
  for (const BundlePlan& b : plan.bundles) {
    BuiltBundle built;
    built.name = engine::AssetPathKey(b.name);
    engine::AssetBundleManifest::Bundle entry{built.name, {}, {}};
    for (const std::string& dep : b.dependencies) {
      std::string depName = engine::AssetPathKey(dep);
      if (!names.contains(depName) || depName == built.name) {
        result.error = "bundle \"" + built.name + "\" depends on unknown bundle \"" + dep + "\"";
        return result;
      }
      entry.dependencies.push_back(std::move(depName));
    }
    std::vector<engine::BundleAssetSource> assets;
    if (!CollectFolder(plan.sourceRoot, b.folder, assets, result.error)) return result;
    if (!ExpandSpriteSheets(assets, result.error)) {
      result.error = "bundle \"" + built.name + "\": " + result.error;
      return result;
    }
    built.hash = entry.hash = ContentHash(assets);
    std::vector<uint8_t> bytes;
    try {
      bytes = BuildBundle(built.name, std::move(assets), plan.compress);
    } catch (const std::invalid_argument& e) {
      result.error = "bundle \"" + built.name + "\": " + e.what();
      return result;
    }
    built.size = bytes.size();
    built.file = plan.outputDir / built.name;
    if (!WriteFile(built.file, bytes, result.error)) return result;
    built.checksum = ChecksumOf(std::move(bytes));
    listed.push_back(std::move(entry));
    result.bundles.push_back(std::move(built));
  }

  if (!plan.manifestName.empty()) {
    std::vector<uint8_t> bytes = BuildManifestBundle(plan.manifestName, listed);
    BuiltBundle& m = result.manifest;
    m.name = plan.manifestName;
    m.hash = ContentHash({ManifestAsset(listed)});
    m.size = bytes.size();
    m.file = plan.outputDir / plan.manifestName;
    if (!WriteFile(m.file, bytes, result.error)) return result;
    m.checksum = ChecksumOf(std::move(bytes));
  }
  result.ok = true;
  return result;
}

}  // namespace qvcontent
