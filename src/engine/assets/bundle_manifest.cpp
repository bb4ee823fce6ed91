/*
 * Turns a bundle list into JSON bytes and back, and answers name and dependency queries over the
 * decoded list. Decoding checks the entries first and their dependency names second, and builds
 * the object only when both passes succeed. Queries scan the list for an exact, case-sensitive
 * name; one that is not listed gives an empty or all-zero result, not an error.
 */
#include "engine/assets/bundle_manifest.h"

#include <deque>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/assets/builtin_decoders.h"
#include "engine/assets/bundle_format.h"

namespace engine {

const AssetBundleManifest::Bundle* AssetBundleManifest::Find(std::string_view bundleName) const {
  for (const Bundle& b : bundles_)
    if (b.name == bundleName) return &b;
  return nullptr;
}

std::vector<std::string> AssetBundleManifest::GetAllAssetBundles() const {
  std::vector<std::string> names;
  names.reserve(bundles_.size());
  for (const Bundle& b : bundles_) names.push_back(b.name);
  return names;
}

Hash128 AssetBundleManifest::GetAssetBundleHash(std::string_view bundleName) const {
  const Bundle* b = Find(bundleName);
  return b ? b->hash : Hash128();
}

std::vector<std::string> AssetBundleManifest::GetDirectDependencies(std::string_view bundleName) const {
  const Bundle* b = Find(bundleName);
  return b ? b->dependencies : std::vector<std::string>{};
}

// Walks the graph breadth first: if A needs B and C, and B needs C and D, the result for A is B,
// C, D.
std::vector<std::string> AssetBundleManifest::GetAllDependencies(std::string_view bundleName) const {
  std::vector<std::string> all;
  // Seeding the set with the bundle itself keeps it out of the result, even when dependencies form
  // a cycle.
  std::set<std::string, std::less<>> seen{std::string(bundleName)};
  std::deque<std::string_view> pending{bundleName};
  while (!pending.empty()) {
    const Bundle* b = Find(pending.front());
    pending.pop_front();
    if (b == nullptr) continue;
    for (const std::string& dep : b->dependencies) {
      if (!seen.insert(dep).second) continue;
      all.push_back(dep);
      // The queued view points into the manifest's own string, not into `all`, whose strings move
      // when it grows.
      pending.push_back(dep);
    }
  }
  return all;
}

std::vector<uint8_t> AssetBundleManifest::Encode(const std::vector<Bundle>& bundles) {
  nlohmann::json list = nlohmann::json::array();
  for (const Bundle& b : bundles)
    list.push_back({{"name", b.name}, {"hash", b.hash.ToString()}, {"dependencies", b.dependencies}});
  std::string text = nlohmann::json{{"bundles", list}}.dump();
  return {text.begin(), text.end()};
}

namespace detail {

namespace {

// On false `out` may be half filled, so the caller must drop it.
bool ReadBundle(const nlohmann::json& item, AssetBundleManifest::Bundle& out) {
  if (!item.is_object()) return false;
  auto name = item.find("name");
  auto hash = item.find("hash");
  auto deps = item.find("dependencies");
  if (name == item.end() || !name->is_string() || hash == item.end() || !hash->is_string()) return false;
  out.name = name->get<std::string>();
  out.hash = Hash128::Parse(hash->get<std::string>());
  // Parse turns malformed text into the all-zero hash, so the validity test rejects both bad text
  // and a literal zero hash.
  if (out.name.empty() || out.name.size() > BundleLimits::kMaxPathBytes || !out.hash.isValid()) return false;
  // A missing list means no dependencies, while a present one of another type is an error.
  if (deps == item.end()) return true;
  if (!deps->is_array()) return false;
  for (const auto& d : *deps) {
    if (!d.is_string()) return false;
    out.dependencies.push_back(d.get<std::string>());
  }
  return true;
}

}  // namespace

std::unique_ptr<Object> DecodeManifest(AssetPayload&& payload, const AssetType&, std::string& error) {
  std::optional<nlohmann::json> doc = ParseJsonObject(payload.bytes, error);
  if (!doc) return nullptr;
  auto list = doc->find("bundles");
  if (list == doc->end() || !list->is_array() || list->size() > BundleLimits::kMaxEntries) {
    error = "manifest without a bundle list";
    return nullptr;
  }
  std::vector<AssetBundleManifest::Bundle> bundles;
  std::set<std::string, std::less<>> names;
  for (const auto& item : *list) {
    AssetBundleManifest::Bundle b;
    if (!ReadBundle(item, b) || !names.insert(b.name).second) {
      // Earlier entries were all kept, so the size is the zero-based position of the bad one.
      error = "bad manifest entry " + std::to_string(bundles.size());
      return nullptr;
    }
    bundles.push_back(std::move(b));
  }
  // Needs its own pass, since an entry may depend on one listed after it.
  for (const auto& b : bundles)
    for (const auto& dep : b.dependencies)
      if (dep == b.name || !names.contains(dep)) {
        error = "manifest entry \"" + b.name + "\" depends on unknown bundle \"" + dep + "\"";
        return nullptr;
      }
  return std::make_unique<AssetBundleManifest>(std::move(payload.name), std::move(bundles));
}

}  // namespace detail

}  // namespace engine
