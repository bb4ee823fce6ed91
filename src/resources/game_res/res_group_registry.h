// The resource groups of the current engine: the registered ones by manifest name in the order
// of registration (removing one keeps the others' order), the set-ups under way, and an index
// from full asset path to the virtual bundles that may answer it (full_path_index.h).
//
// The index is rebuilt at the first look-up after the registry changed, and refreshed at the
// first look-up after a loader took or let go of a bundle or any asset was destroyed (a bundle
// unloaded behind its loader's back), so an answer is never stale; otherwise a look-up costs a
// few hash look-ups whatever the number of groups. Recent answers are kept in a small table by
// the path's hash, each marked with the epoch of those counts it was found in: asking for a
// path again costs a hash and a comparison. Main thread only.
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
  // What every index answer depends on: the registry's generation, the loaders' bundle changes
  // and the engine's destroyed assets.
  struct Stamp {
    uint64_t generation = 0;
    uint64_t rawChanges = 0;
    uint64_t assetsDestroyed = 0;
    bool operator==(const Stamp&) const = default;
  };
  // A remembered answer; it holds while its epoch is the current one. A later path with the
  // same slot takes its place.
  struct Answer {
    uint64_t epoch = 0;  // 0: none
    size_t hash = 0;
    std::string path;
    CrossAssetBundleGroup::IVirtualBundle* bundle = nullptr;  // null: no group holds the path
  };
  static constexpr size_t kAnswerSlots = 1024;  // a power of two

  void Changed() { ++_generation; }
  // Brings the index up to `now` (rebuilt after a registry change, refreshed after the others)
  // and starts a new epoch of answers.
  void UpdateIndex(const Stamp& now);

  Groups _groups;
  std::unordered_map<std::string, SetUp> _setUps;
  uint64_t _nextSetUp = 0;
  uint64_t _generation = 0;
  // What the index and the answers were last made for (nothing yet while _indexed is false).
  bool _indexed = false;
  Stamp _indexStamp;
  FullPathIndex _index;
  uint64_t _epoch = 0;
  std::vector<Answer> _answers;  // kAnswerSlots once the first look-up ran
};

}  // namespace qv
