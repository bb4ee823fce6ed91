// The resource groups of the current engine: the registered ones by manifest name in the order
// of registration (removing one keeps the others' order), the set-ups under way, and an index
// from full asset path to the virtual bundle that answers it.
//
// The index keeps, per path, the answer of a search over the groups in order together with the
// generation of the registry it was made in and every loaded bundle the search asked. An answer
// is used again only while the registry is unchanged and each of those loaders still holds that
// very bundle (a loader that unloads or loads anew destroys or replaces it), so an answer is
// never stale. While no asset at all has been destroyed since an answer's bundles were last seen
// alive, none of them can have changed: the look-up is then one hash look-up, whatever the number
// of groups; otherwise each bundle the answer depends on is checked once. Main thread only.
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
  struct Answer {
    CrossAssetBundleGroup::IVirtualBundle* bundle = nullptr;  // null: no group holds the path
    std::vector<CrossAssetBundleGroup::ConsultedBundle> consulted;
    uint64_t assetsDestroyed = 0;  // the engine's count when the consulted bundles were last seen alive
  };
  struct PathHash {
    using is_transparent = void;
    size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
  };
  // Distinct paths are remembered up to this many; then the index starts afresh.
  static constexpr size_t kMaxAnswers = 16384;

  void Changed() { ++_generation; }

  Groups _groups;
  std::unordered_map<std::string, SetUp> _setUps;
  uint64_t _nextSetUp = 0;
  uint64_t _generation = 0;
  uint64_t _answersGeneration = 0;
  std::unordered_map<std::string, Answer, PathHash, std::equal_to<>> _answers;
};

}  // namespace qv
