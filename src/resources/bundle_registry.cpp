/*
 * Keeps loaded bundles in groups that own their entries, both as heap objects, so the raw pointers
 * in the name maps and the path index survive vector growth. Add puts an entry in its group's
 * list, the name map and the index. Remove, TakeGroup and Clear take it out of the index first,
 * while the entry still exists. FindContaining gets candidates from the index and picks among them
 * by the order numbers given at insertion.
 */
#include "resources/bundle_registry.h"

#include <algorithm>

namespace qv {

BundleRegistry::~BundleRegistry() = default;

BundleRegistry::Group* BundleRegistry::FindGroup(std::string_view manifestName) const {
  auto it = groupsByName_.find(manifestName);
  return it == groupsByName_.end() ? nullptr : it->second;
}

BundleRegistry::Entry* BundleRegistry::FindEntry(std::string_view bundleName, std::string_view manifestName) const {
  const Group* group = FindGroup(manifestName);
  if (group == nullptr) return nullptr;
  auto it = group->byName.find(bundleName);
  return it == group->byName.end() ? nullptr : it->second;
}

void BundleRegistry::CreateGroup(std::string_view manifestName) {
  if (HasGroup(manifestName)) return;
  auto group = std::make_unique<Group>();
  group->name = std::string(manifestName);
  // Groups and entries draw from one rising counter: the first Add on a new registry gives its
  // group 0 and its entry 1. Gaps do not matter, as only relative order is compared.
  group->order = next_order_++;
  groupsByName_.emplace(group->name, group.get());
  groups_.push_back(std::move(group));
}

std::vector<std::string> BundleRegistry::GroupNames() const {
  std::vector<std::string> names;
  names.reserve(groups_.size());
  for (const auto& group : groups_) names.push_back(group->name);
  return names;
}

std::optional<std::vector<std::string>> BundleRegistry::BundleNames(std::string_view manifestName) const {
  const Group* group = FindGroup(manifestName);
  if (group == nullptr) return std::nullopt;
  std::vector<std::string> names;
  names.reserve(group->entries.size());
  for (const auto& entry : group->entries) names.push_back(entry->name);
  return names;
}

std::vector<engine::Ref<engine::AssetBundle>> BundleRegistry::GroupBundles(std::string_view manifestName) const {
  std::vector<engine::Ref<engine::AssetBundle>> bundles;
  if (const Group* group = FindGroup(manifestName)) {
    bundles.reserve(group->entries.size());
    for (const auto& entry : group->entries) bundles.push_back(entry->bundle.assetBundle);
  }
  return bundles;
}

const GameResAssetBundle* BundleRegistry::Find(std::string_view bundleName, std::string_view manifestName) const {
  const Entry* entry = FindEntry(bundleName, manifestName);
  return entry ? &entry->bundle : nullptr;
}

void BundleRegistry::Add(std::string_view manifestName, std::string bundleName, GameResAssetBundle bundle) {
  CreateGroup(manifestName);
  Group& group = *FindGroup(manifestName);
  auto entry = std::make_unique<Entry>();
  entry->name = std::move(bundleName);
  entry->bundle = std::move(bundle);
  entry->group = &group;
  entry->order = next_order_++;
  // An entry without an engine bundle is still found by name, but it never enters the index, so no
  // path look-up returns it.
  if (engine::AssetBundle* engineBundle = entry->bundle.assetBundle.get())
    index_.Add(*entry, engineBundle->GetAllAssetNames(), entry->indexed);
  group.byName.emplace(entry->name, entry.get());
  group.entries.push_back(std::move(entry));
}

std::optional<GameResAssetBundle> BundleRegistry::Remove(std::string_view bundleName, std::string_view manifestName) {
  Entry* entry = FindEntry(bundleName, manifestName);
  if (entry == nullptr) return std::nullopt;
  Group& group = *FindGroup(manifestName);
  index_.Remove(*entry, entry->indexed);
  group.byName.erase(group.byName.find(bundleName));
  // The bundle is moved out before erase_if, which destroys the entry that held it.
  GameResAssetBundle removed = std::move(entry->bundle);
  std::erase_if(group.entries, [entry](const auto& e) { return e.get() == entry; });
  return removed;
}

std::vector<std::pair<std::string, GameResAssetBundle>> BundleRegistry::TakeGroup(std::string_view manifestName) {
  std::vector<std::pair<std::string, GameResAssetBundle>> taken;
  Group* group = FindGroup(manifestName);
  if (group == nullptr) return taken;
  taken.reserve(group->entries.size());
  for (auto& entry : group->entries) {
    index_.Remove(*entry, entry->indexed);
    taken.emplace_back(std::move(entry->name), std::move(entry->bundle));
  }
  // The group keeps its order number, so bundles added to it later still rank at its old place
  // among the groups.
  group->entries.clear();
  group->byName.clear();
  return taken;
}

void BundleRegistry::Clear() {
  for (const auto& group : groups_)
    for (auto& entry : group->entries) index_.Remove(*entry, entry->indexed);
  groupsByName_.clear();
  groups_.clear();
}

// Group order decides first, entry order only within one group: with group A at 0 and group B at
// 2, A's entry 4 precedes B's entry 3.
bool BundleRegistry::Precedes(const Entry& a, const Entry& b) {
  if (a.group != b.group) return a.group->order < b.group->order;
  return a.order < b.order;
}

engine::AssetBundle* BundleRegistry::FindContaining(std::string_view assetPath, std::string_view manifestName,
                                                    std::string_view bundleName) {
  // Folds only A to Z, to match the index's lower-case keys: "UI/Main.PNG" becomes "ui/main.png".
  key_.assign(assetPath);
  for (char& c : key_)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  const auto* candidates = index_.Find(key_);
  if (candidates == nullptr) return nullptr;
  const Entry* best = nullptr;
  // A bucket has no dependable order, so the loop visits every candidate and keeps the earliest.
  for (const Entry* entry : *candidates) {
    if (!manifestName.empty() && entry->group->name != manifestName) continue;
    const engine::AssetBundle* bundle = entry->bundle.assetBundle.get();
    // The name filter compares the engine bundle's own name, not the name the entry was registered
    // under.
    if (bundle == nullptr || (!bundleName.empty() && bundle->name() != bundleName)) continue;
    if (best == nullptr || Precedes(*entry, *best)) best = entry;
  }
  return best ? best->bundle.assetBundle.get() : nullptr;
}

}  // namespace qv
