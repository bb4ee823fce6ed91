// The bundles a resource loader has loaded, per manifest name in bundle groups: each group
// maps bundle name -> the loaded bundle and the hash it was loaded for. Groups and the entries
// of a group enumerate in the order they were added (removing one keeps the others' order).
// An index from asset path to the entries holding it answers look-ups by path without visiting
// every bundle, in the same first-match order as a scan would. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/assets/asset_bundle.h"
#include "engine/core/object.h"
#include "resources/asset_path_index.h"

namespace qv {

// One registered bundle: the hash text the caller loaded it for, and the engine's bundle.
struct GameResAssetBundle {
  std::string hash;
  engine::Ref<engine::AssetBundle> assetBundle;
};

class BundleRegistry {
 public:
  BundleRegistry() = default;
  ~BundleRegistry();
  BundleRegistry(const BundleRegistry&) = delete;
  BundleRegistry& operator=(const BundleRegistry&) = delete;

  bool HasGroup(std::string_view manifestName) const { return FindGroup(manifestName) != nullptr; }
  // Creates the (empty) group when it does not exist yet.
  void CreateGroup(std::string_view manifestName);
  // The manifest names of every group, in order.
  std::vector<std::string> GroupNames() const;
  // The bundle names of a group in order, or none without such a group.
  std::optional<std::vector<std::string>> BundleNames(std::string_view manifestName) const;
  // The bundles of a group in order (empty without such a group).
  std::vector<engine::Ref<engine::AssetBundle>> GroupBundles(std::string_view manifestName) const;

  // The entry, or null; valid until the registry next changes.
  const GameResAssetBundle* Find(std::string_view bundleName, std::string_view manifestName) const;
  // Adds an entry (creating its group when missing); the group must not hold the name yet.
  // The bundle's asset paths are indexed as they are now.
  void Add(std::string_view manifestName, std::string bundleName, GameResAssetBundle bundle);
  // Removes the entry and gives it back; none when the group or the name is not registered.
  std::optional<GameResAssetBundle> Remove(std::string_view bundleName, std::string_view manifestName);
  // Empties the group and gives its entries back in order (bundle name, entry); the group stays.
  std::vector<std::pair<std::string, GameResAssetBundle>> TakeGroup(std::string_view manifestName);
  // Forgets every group and entry.
  void Clear();

  // The first live bundle, groups in order and entries in order, that holds `assetPath`
  // (compared case-insensitively, with or without its extension); only the group
  // `manifestName` and only bundles built under `bundleName` are searched when these are not
  // empty. Null when none does.
  engine::AssetBundle* FindContaining(std::string_view assetPath, std::string_view manifestName,
                                      std::string_view bundleName);

 private:
  struct Group;
  struct Entry {
    std::string name;
    GameResAssetBundle bundle;
    const Group* group = nullptr;
    uint64_t order = 0;  // position among the entries of its group
    AssetPathIndex<Entry>::Registration indexed;
  };
  struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view key) const noexcept { return std::hash<std::string_view>{}(key); }
  };
  template <class T>
  using ByName = std::unordered_map<std::string, T*, NameHash, std::equal_to<>>;
  struct Group {
    std::string name;
    uint64_t order = 0;  // position among the groups
    std::vector<std::unique_ptr<Entry>> entries;
    ByName<Entry> byName;
  };

  Group* FindGroup(std::string_view manifestName) const;
  Entry* FindEntry(std::string_view bundleName, std::string_view manifestName) const;
  static bool Precedes(const Entry& a, const Entry& b);

  std::vector<std::unique_ptr<Group>> groups_;
  ByName<Group> groupsByName_;
  AssetPathIndex<Entry> index_;
  uint64_t next_order_ = 0;
  std::string key_;  // look-up scratch, so that look-ups do not allocate
};

}  // namespace qv
