/*
 * Narrows a full path down to the few bundles that may hold it, then lets those bundles decide.
 * Rebuild sorts bundles into plain ones, indexed by the asset names they list, and ones with a
 * source folder, indexed by that folder. Refresh brings the plain ones up to date, and Find
 * gathers candidates from all the tables and asks them in search order.
 */
#include "resources/game_res/full_path_index.h"

#include <algorithm>

#include "resources/bundles/asset_bundle_loader.h"
#include "resources/game_res/virtual_bundles.h"

namespace qv {

void FullPathIndex::Rebuild(const std::vector<Bundle*>& bundles) {
  // The other tables hold raw pointers into these entries, so all of them are emptied together.
  // Each entry is allocated on its own, which keeps its address fixed while the vector grows.
  entries_.clear();
  plainEntries_.clear();
  plain_ = {};
  unloaded_.clear();
  bySource_.clear();
  sourceLengths_.clear();
  for (Bundle* bundle : bundles) {
    auto entry = std::make_unique<Entry>();
    entry->bundle = bundle;
    entry->order = entries_.size();
    if (const std::string* folder = bundle->SourceFolder()) {
      bySource_[*folder].push_back(entry.get());
      if (std::find(sourceLengths_.begin(), sourceLengths_.end(), folder->size()) == sourceLengths_.end())
        sourceLengths_.push_back(folder->size());
    } else {
      IndexPlain(*entry);
      plainEntries_.push_back(entry.get());
    }
    entries_.push_back(std::move(entry));
  }
  std::sort(sourceLengths_.begin(), sourceLengths_.end());
}

void FullPathIndex::Refresh() {
  for (Entry* entry : plainEntries_) {
    const engine::AssetBundle* now = entry->bundle->IndexedLoader().raw();
    // The flag catches a bundle destroyed since indexing: the reference then reads null, just as a
    // loader without a bundle does, and the pointers alone would look equal.
    if (now == entry->indexed.get() && (now != nullptr) == entry->loaded) continue;
    UnindexPlain(*entry);
    IndexPlain(*entry);
  }
}

void FullPathIndex::IndexPlain(Entry& entry) {
  engine::AssetBundle* raw = entry.bundle->IndexedLoader().raw();
  entry.indexed = raw;
  entry.loaded = raw != nullptr;
  if (raw != nullptr) {
    plain_.Add(entry, raw->GetAllAssetNames(), entry.registration);
  } else {
    unloaded_.push_back(&entry);
  }
}

void FullPathIndex::UnindexPlain(Entry& entry) {
  // Goes by the state recorded at indexing, not the loader's present one, so it must run before
  // IndexPlain overwrites that record.
  if (entry.loaded) {
    plain_.Remove(entry, entry.registration);
  } else {
    std::erase(unloaded_, &entry);
  }
}

FullPathIndex::Bundle* FullPathIndex::Find(std::string_view path) {
  candidates_.clear();
  key_.assign(path);
  for (char& c : key_)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  if (const auto* bucket = plain_.Find(key_)) candidates_.insert(candidates_.end(), bucket->begin(), bucket->end());
  candidates_.insert(candidates_.end(), unloaded_.begin(), unloaded_.end());
  if (!sourceLengths_.empty()) {
    normalized_.assign(path);
    std::replace(normalized_.begin(), normalized_.end(), '\\', '/');
    for (size_t length : sourceLengths_) {
      // The lengths ascend, so no later folder can fit either.
      if (length > normalized_.size()) break;
      // A bare prefix test: "Assets/Game/U" also matches "Assets/Game/UI/a.png", and ContainsAsset
      // below settles it.
      if (auto it = bySource_.find(std::string_view(normalized_).substr(0, length)); it != bySource_.end())
        candidates_.insert(candidates_.end(), it->second.begin(), it->second.end());
    }
  }
  // Candidates were gathered by kind, so sorting restores the search order.
  if (candidates_.size() > 1)
    std::sort(candidates_.begin(), candidates_.end(),
              [](const Entry* a, const Entry* b) { return a->order < b->order; });
  for (Entry* candidate : candidates_)
    if (candidate->bundle->ContainsAsset(path)) return candidate->bundle;
  return nullptr;
}

}  // namespace qv
