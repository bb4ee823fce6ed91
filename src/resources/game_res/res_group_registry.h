// The resource groups of the current engine: the registered ones by manifest name in the order
// of registration (removing one keeps the others' order), the set-ups under way, and an index
// from full asset path to the virtual bundles that may answer it (full_path_index.h).
//
// The index is rebuilt at the first look-up after the registry changed, and refreshed at the
// first look-up after a loader took or let go of a bundle or any asset was destroyed (a bundle
// unloaded behind its loader's back), so an answer is never stale; otherwise a look-up costs a
// few hash look-ups whatever the number of groups. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/routine.h"
#include "resources/game_res/cross_asset_bundle_group.h"
#include "resources/game_res/full_path_index.h"
#include "services/queue/callback.h"

namespace qv {

class ResGroupRegistry {
 public:
  using GroupPtr = std::shared_ptr<CrossAssetBundleGroup>;
  using GroupCallback = Callback<void(GroupPtr)>;
  using Groups = std::vector<std::pair<std::string, GroupPtr>>;

  explicit ResGroupRegistry(engine::Engine&) {}
  static ResGroupRegistry& Current() { return engine::Engine::Current().Module<ResGroupRegistry>(); }

  const Groups& groups() const { return _groups; }
  // The registered group, or null.
  const GroupPtr* Find(std::string_view manifestName) const;
  // Unregisters; false when the name is not registered.
  bool Remove(std::string_view manifestName);

  // --- set-ups ---------------------------------------------------------------------------------
  // Adds `onDone` to the set-up of `manifestName` under way; false when none is (a set-up whose
  // routine no longer runs counts as none and is forgotten).
  bool JoinSetUp(const std::string& manifestName, GroupCallback& onDone);
  // Notes a new set-up of `manifestName` with its first callback; returns its id.
  uint64_t BeginSetUp(const std::string& manifestName, GroupCallback onDone);
  // Remembers the set-up's routine, unless the set-up has already ended.
  void SetUpStarted(const std::string& manifestName, uint64_t id, engine::Routine routine);
  // The set-up `id` has finished its group: registers it (unless the name has been registered
  // meanwhile) and calls every callback of the set-up with the registered group.
  void CompleteSetUp(const std::string& manifestName, uint64_t id, const GroupPtr& group);

  // --- full-path answers ---------------------------------------------------------------------
  // The first registered group's virtual bundle that holds `path`, or null. Throws what the
  // search throws (a bundle it has to ask is not loaded).
  CrossAssetBundleGroup::IVirtualBundle* FindBundleOf(std::string_view path);

 private:
  struct SetUp {
    uint64_t id = 0;
    std::vector<GroupCallback> waiters;
    engine::Routine routine;
  };
  void Changed() { ++_generation; }

  Groups _groups;
  std::unordered_map<std::string, SetUp> _setUps;
  uint64_t _nextSetUp = 0;
  uint64_t _generation = 0;
  // What the index was last made or refreshed for: registry generation (none yet while
  // _indexed is false), loader changes and destroyed assets.
  bool _indexed = false;
  uint64_t _indexGeneration = 0;
  uint64_t _indexRawChanges = 0;
  uint64_t _indexAssetsDestroyed = 0;
  FullPathIndex _index;
};

}  // namespace qv
