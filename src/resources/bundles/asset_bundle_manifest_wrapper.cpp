// The variant choice of a manifest's bundle names.
#include <algorithm>
#include <stdexcept>

#include "resources/bundles/asset_bundle_group.h"

namespace qv {

using Wrapper = AssetBundleGroup::AssetBundleManifestWrapper;

// Strips the folder first, so that a dot in a folder name is not taken for the variant's:
// "v1.2/main" gives "main". Only the last dot counts, so "a.b.hd" gives "a.b". The result is a
// view into the argument and must not outlive it.
std::string_view AssetBundleGroup::BaseNameOf(std::string_view bundleName) {
  if (const size_t slash = bundleName.find_last_of('/'); slash != std::string_view::npos)
    bundleName.remove_prefix(slash + 1);
  if (const size_t dot = bundleName.find_last_of('.'); dot != std::string_view::npos)
    bundleName = bundleName.substr(0, dot);
  return bundleName;
}

Wrapper::AssetBundleManifestWrapper(engine::Ref<engine::AssetBundleManifest> manifest_,
                                    std::vector<std::string> variants)
    : manifest(std::move(manifest_)), _variantsFallback(std::move(variants)), _bundleNames(GenerateBundleNames()) {}

// Picks one name per base name. With main.sd, main.hd and icons in the manifest and the fallback
// list hd, sd, the result is main.hd, icons. Earlier variants win, and a group that matches none
// keeps its first member. The constructor calls this while initialising _bundleNames, so manifest
// and _variantsFallback must be declared before that member.
std::vector<std::string> Wrapper::GenerateBundleNames() const {
  const engine::AssetBundleManifest* m = manifest.get();
  if (m == nullptr) throw std::runtime_error("the bundle manifest is gone");
  // Groups of names by base name, in the order of their first member.
  std::vector<std::pair<std::string_view, std::vector<const std::string*>>> groups;
  for (const engine::AssetBundleManifest::Bundle& bundle : m->bundles()) {
    const std::string_view base = BaseNameOf(bundle.name);
    auto group = std::find_if(groups.begin(), groups.end(), [base](const auto& g) { return g.first == base; });
    if (group == groups.end()) group = groups.insert(groups.end(), {base, {}});
    // The groups point into the manifest's own strings, which must stay in place until the chosen
    // names are copied out.
    group->second.push_back(&bundle.name);
  }
  std::vector<std::string> chosen;
  chosen.reserve(groups.size());
  for (const auto& [base, names] : groups) {
    const std::string* pick = names.front();
    for (const std::string& variant : _variantsFallback) {
      const std::string wanted = std::string(base) + "." + variant;
      auto hit = std::find_if(names.begin(), names.end(), [&wanted](const std::string* n) { return *n == wanted; });
      if (hit != names.end()) {
        pick = *hit;
        break;
      }
    }
    chosen.push_back(*pick);
  }
  return chosen;
}

engine::Hash128 Wrapper::GetAssetBundleHash(std::string_view fullname) const {
  const engine::AssetBundleManifest* m = manifest.get();
  if (m == nullptr) throw std::runtime_error("the bundle manifest is gone");
  return m->GetAssetBundleHash(fullname);
}

// Expects a name already stripped of its variant: "main" finds a chosen "main.hd", whereas
// "main.hd" would not.
std::optional<std::string> Wrapper::FindBundleNameWithVariant(std::string_view mainName) const {
  for (const std::string& name : _bundleNames)
    if (BaseNameOf(name) == mainName) return name;
  return std::nullopt;
}

}  // namespace qv
