/*
 * Builds bundle files from source folders, and a manifest bundle that records their hashes and
 * dependencies. BuildContent validates the names, then hands each planned bundle to
 * WriteBundleFile, which lists the folder, expands sprite sheets into records and passes the
 * assets in key order through CheckAsset, ContentHasher and the file writer. The resulting hash
 * goes into the manifest entry, so the manifest can be encoded only after the last bundle.
 * BuildBundle is the in-memory counterpart: it takes a finished asset list, returns the bytes and
 * throws where BuildContent returns an error text.
 */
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
  // Iterating the path yields an empty last segment for a trailing slash, so "ui/" is refused, as
  // is "ui/../x"; "ui/icons" passes.
  for (const auto& segment : fs::path(name))
    if (segment == "." || segment == ".." || segment.empty()) return false;
  return true;
}

bool WriteFile(const fs::path& file, const std::vector<uint8_t>& bytes, std::string& error) {
  std::error_code ec;
  // ec is left unread: if the folder could not be made, the open fails, and so does the write
  // below.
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

// Takes the bytes by value because they are moved into Parse; bytes that do not parse give 0.
uint32_t ChecksumOf(std::vector<uint8_t> bytes) {
  std::string error;
  auto image = engine::BundleImage::Parse(std::move(bytes), error);
  return image ? image->checksum() : 0;
}

// The sprite records of the sheets among `files`, each sheet read with its texture in turn.
bool SpriteRecords(const std::vector<SourceFile>& files, std::vector<engine::BundleAssetSource>& records,
                   std::string& error) {
  for (const SourceFile& sheet : files) {
    if (!IsSpriteSheet(sheet.assetPath)) continue;
    // Slot 0 is the sheet; behind it goes its texture, the first one whose path key is the same
    // apart from the extension. The pair is dropped after each sheet, so at most one texture is
    // held here, and WriteBundleFile reads that texture again when it writes it.
    std::vector<engine::BundleAssetSource> pair(1);
    if (!ReadAsset(sheet, pair[0], error)) return false;
    const std::string stem = engine::AssetPathKey(fs::path(sheet.assetPath).replace_extension().generic_string());
    for (const SourceFile& file : files) {
      if (KindOfFile(file.assetPath) != "texture" ||
          engine::AssetPathKey(fs::path(file.assetPath).replace_extension().generic_string()) != stem)
        continue;
      pair.emplace_back();
      if (!ReadAsset(file, pair.back(), error)) return false;
      break;
    }
    if (!ExpandSpriteSheets(pair, error)) return false;
    for (engine::BundleAssetSource& a : pair)
      if (a.kind == "sprite") records.push_back(std::move(a));
  }
  return true;
}

// Builds one bundle file from the files of `folder` (sprite sheets become their sprite records),
// reading, checking and encoding one file at a time, so that memory stays near the largest
// file. Sets the hash, size and checksum.
bool WriteBundleFile(const BuildPlan& plan, const std::string& folder, BuiltBundle& built, std::string& error) {
  std::vector<SourceFile> files;
  std::vector<engine::BundleAssetSource> records;
  if (!ListFolder(plan.sourceRoot, folder, files, error) || !SpriteRecords(files, records, error)) {
    error = "bundle \"" + built.name + "\": " + error;
    return false;
  }
  // What the index lists, in its order: the files but the sheets, and the records.
  struct Item {
    std::string key;
    // Exactly one of file and made is set. They point into files and records, which must not grow
    // once items is filled.
    const SourceFile* file;
    engine::BundleAssetSource* made;
  };
  std::vector<Item> items;
  for (const SourceFile& f : files)
    if (!IsSpriteSheet(f.assetPath)) items.push_back({engine::AssetPathKey(f.assetPath), &f, nullptr});
  for (engine::BundleAssetSource& r : records) items.push_back({engine::AssetPathKey(r.path), nullptr, &r});
  // ContentHasher needs its assets in key order, so this sort fixes the hash as well as the index.
  std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.key < b.key; });

  std::error_code ec;
  fs::create_directories(built.file.parent_path(), ec);
  try {
    engine::BundleFileWriter writer(built.file, built.name, plan.compress);
    ContentHasher hasher;
    for (const Item& item : items) {
      // Declared inside the loop so that one file's bytes are freed before the next file is read.
      engine::BundleAssetSource read;
      // Thrown rather than returned, so that these failures and exceptions from the writer get the
      // same bundle prefix in the handler.
      if (item.file != nullptr && !ReadAsset(*item.file, read, error)) throw std::invalid_argument(error);
      const engine::BundleAssetSource& asset = item.file != nullptr ? read : *item.made;
      if (!CheckAsset(asset, error)) throw std::invalid_argument(error);
      hasher.Add(asset);
      writer.Add(asset);
    }
    const engine::BundleFileWriter::Written written = writer.Finish();
    built.hash = hasher.Finish();
    built.size = written.size;
    built.checksum = written.checksum;
  } catch (const std::exception& e) {
    error = "bundle \"" + built.name + "\": " + e.what();
    return false;
  }
  return true;
}

}  // namespace

ContentHasher::ContentHasher() : md_(EVP_MD_CTX_new()) { EVP_DigestInit_ex(md_, EVP_md5(), nullptr); }

ContentHasher::~ContentHasher() { EVP_MD_CTX_free(md_); }

void ContentHasher::Add(const engine::BundleAssetSource& a) {
  const std::string key = engine::AssetPathKey(a.path);
  uint8_t size[8];
  // Stores the size as eight bytes, lowest first, whatever the machine's byte order: 300 becomes
  // 2C 01 and six zero bytes.
  for (int i = 0; i < 8; ++i) size[i] = static_cast<uint8_t>(static_cast<uint64_t>(a.bytes.size()) >> (8 * i));
  // The + 1 hashes the terminating zero too, so key "ab" with kind "c" does not feed the same
  // bytes as "a" with "bc". The size marks off the payload in the same way.
  EVP_DigestUpdate(md_, key.c_str(), key.size() + 1);
  EVP_DigestUpdate(md_, a.kind.c_str(), a.kind.size() + 1);
  EVP_DigestUpdate(md_, size, sizeof size);
  EVP_DigestUpdate(md_, a.bytes.data(), a.bytes.size());
}

engine::Hash128 ContentHasher::Finish() {
  std::array<uint8_t, 16> digest{};
  unsigned int length = 0;
  // Ends the digest: nothing may be added to this hasher afterwards. MD5 fills all 16 bytes.
  EVP_DigestFinal_ex(md_, digest.data(), &length);
  return engine::Hash128(digest);
}

engine::Hash128 ContentHash(const std::vector<engine::BundleAssetSource>& assets) {
  // Sorting pointers spares copying the payloads.
  std::vector<const engine::BundleAssetSource*> sorted;
  for (const auto& a : assets) sorted.push_back(&a);
  std::sort(sorted.begin(), sorted.end(),
            [](const auto* a, const auto* b) { return engine::AssetPathKey(a->path) < engine::AssetPathKey(b->path); });
  ContentHasher hasher;
  for (const auto* a : sorted) hasher.Add(*a);
  return hasher.Finish();
}

std::vector<uint8_t> BuildBundle(const std::string& name, std::vector<engine::BundleAssetSource> assets,
                                 bool compress) {
  std::string error;
  // Must come before CheckSkeletons, which reads members of these documents without testing that
  // they are objects.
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
    // Names are compared as keys, so two that differ only in letter case count as repeated. They
    // are all collected before a file is written, which lets a bundle depend on one later in the
    // plan.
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
      // A bundle that names itself is refused with the same message.
      if (!names.contains(depName) || depName == built.name) {
        result.error = "bundle \"" + built.name + "\" depends on unknown bundle \"" + dep + "\"";
        return result;
      }
      entry.dependencies.push_back(std::move(depName));
    }
    built.file = plan.outputDir / built.name;
    // On failure the bundles already written stay on disk and in the result, and ok stays false.
    if (!WriteBundleFile(plan, b.folder, built, result.error)) return result;
    entry.hash = built.hash;
    listed.push_back(std::move(entry));
    if (plan.onBundleBuilt) plan.onBundleBuilt(built);
    result.bundles.push_back(std::move(built));
  }

  if (!plan.manifestName.empty()) {
    std::vector<uint8_t> bytes = BuildManifestBundle(plan.manifestName, listed);
    BuiltBundle& m = result.manifest;
    m.name = plan.manifestName;
    // Taken over the manifest asset, not the encoded file, so compression does not affect it; the
    // other bundles are hashed the same way.
    m.hash = ContentHash({ManifestAsset(listed)});
    m.size = bytes.size();
    m.file = plan.outputDir / plan.manifestName;
    if (!WriteFile(m.file, bytes, result.error)) return result;
    m.checksum = ChecksumOf(std::move(bytes));
    if (plan.onBundleBuilt) plan.onBundleBuilt(m);
  }
  result.ok = true;
  return result;
}

}  // namespace qvcontent
