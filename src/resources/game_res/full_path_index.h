// The index behind full-path look-ups across resource groups: from a full asset path to the
// virtual bundles that may hold it, so that a first look-up costs the same however many groups
// are registered. Candidates come from three places: the plain bundles whose loaded bundle lists
// the path (or its extension-less stem), the plain bundles without a loaded bundle (asking those
// throws, as a walk over the groups would), and the variant bundles whose source folder begins
// the path. Each candidate, in search order, is then asked itself, so the answer is always the
// walk's answer: the first bundle in search order whose ContainsAsset holds.
//
// The owner rebuilds the index when the bundles or their order change, and refreshes it when a
// loader may have taken or let go of a bundle. Main thread only.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/assets/asset_bundle.h"
#include "engine/core/object.h"
#include "resources/asset_path_index.h"
#include "resources/game_res/cross_asset_bundle_group.h"

namespace qv {

class FullPathIndex {
 public:
  using Bundle = CrossAssetBundleGroup::IVirtualBundle;

  // Indexes `bundles`, given in search order, afresh.
  void Rebuild(const std::vector<Bundle*>& bundles);
  // Re-indexes each plain bundle whose loader holds another bundle (or none) than when it was
  // indexed.
  void Refresh();
  // The first bundle in search order whose ContainsAsset(path) is true, or null. Throws what
  // ContainsAsset throws for a bundle asked before one that holds the path.
  Bundle* Find(std::string_view path);

 private:
  struct Entry {
    Bundle* bundle = nullptr;
    size_t order = 0;
    engine::Ref<engine::AssetBundle> indexed;  // the loader's bundle when indexed
    bool loaded = false;                       // whether it had one
    AssetPathIndex<Entry>::Registration registration;
  };
  struct TextHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };

  void IndexPlain(Entry& entry);
  void UnindexPlain(Entry& entry);

  std::vector<std::unique_ptr<Entry>> entries_;
  std::vector<Entry*> plainEntries_;
  AssetPathIndex<Entry> plain_;
  std::vector<Entry*> unloaded_;
  std::unordered_map<std::string, std::vector<Entry*>, TextHash, std::equal_to<>> bySource_;
  std::vector<size_t> sourceLengths_;  // distinct, ascending
  std::string key_;
  std::string normalized_;
  std::vector<Entry*> candidates_;
};

}  // namespace qv
