// The version package "AssetBundles.json": for the content version the scripts last
// downloaded, every manifest with its hash and addresses and every bundle of each manifest with
// its hash and addresses. The scripts write the file; the boot driver and the Lua host read it
// and turn it into the look-up maps of the resource loader. Plain data, no thread affinity.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

// The download addresses of one bundle, tried in order. Shared between the package entry and
// the maps GetResUrls hands out, so a change made through either is seen by both.
using UrlList = std::shared_ptr<std::vector<std::string>>;

// One bundle of a manifest.
struct ResourceItem {
  std::string Name;
  int32_t Size = 0;  // bytes; informative only
  std::string Hash;  // same text form as ManifestItem::Md5; empty when absent
  UrlList Urls = std::make_shared<std::vector<std::string>>();
};

// One manifest and its bundles.
struct ManifestItem {
  std::string Name;  // also the name of the manifest's bundle group
  int32_t Size = 0;  // bytes; informative only
  std::string Md5;   // hash the resource loader takes for its cache look-up; empty when absent
  std::vector<std::string> Urls;
  std::vector<ResourceItem> Resources;
};

// The whole file.
struct VersionPackage {
  // Largest package text accepted; real packages are well below a megabyte.
  static constexpr size_t kMaxTextBytes = 16u << 20;

  std::string Name;
  std::string Guid;
  std::vector<ManifestItem> Manifests;

  // Parses the file text. Keys match exactly and unknown keys are skipped; Size must be a
  // 32-bit integer, the other scalars strings (null reads as absent), the lists arrays, and
  // bundle names distinct within a manifest. Anything else gives none, with the reason in
  // `error` when given. Never throws.
  static std::optional<VersionPackage> Parse(std::string_view text, std::string* error = nullptr);

  // Look-ups by manifest name (exact; the first entry with that name wins). Each is none when
  // no entry has the name and builds its result anew on every call.
  std::optional<std::string> GetManifestHash(std::string_view manifestName) const;
  // A copy of the manifest's addresses, in order.
  std::optional<std::vector<std::string>> GetManifestUrls(std::string_view manifestName) const;
  // Bundle name -> hash. Throws std::invalid_argument when the manifest repeats a bundle name
  // (Parse never yields such a package; only one built in code can hold it).
  std::optional<std::map<std::string, std::string>> GetResHashes(std::string_view manifestName) const;
  // Bundle name -> the entry's own address list (shared, not copied). Throws like GetResHashes.
  std::optional<std::map<std::string, UrlList>> GetResUrls(std::string_view manifestName) const;

 private:
  const ManifestItem* Find(std::string_view manifestName) const;
};

}  // namespace qv
