/*
 * Registered groups live in a vector, set-ups in a map, and path answers in an index with a small
 * table in front. A set-up runs from BeginSetUp through SetUpStarted to CompleteSetUp, and
 * JoinSetUp adds callers in between; the id ties the later calls to their own record. Registering
 * or removing a group raises the generation, which makes the next FindBundleOf rebuild the index.
 */
#include "resources/game_res/res_group_registry.h"

#include <algorithm>

#include "resources/bundles/asset_bundle_loader.h"

namespace qv {

// The result points into the vector, so a later registration or removal can invalidate it; copy
// the shared pointer to keep the group.
const ResGroupRegistry::GroupPtr* ResGroupRegistry::Find(std::string_view manifestName) const {
  for (const auto& [name, group] : _groups)
    if (name == manifestName) return &group;
  return nullptr;
}

bool ResGroupRegistry::Remove(std::string_view manifestName) {
  auto it =
      std::find_if(_groups.begin(), _groups.end(), [&](const auto& entry) { return entry.first == manifestName; });
  if (it == _groups.end()) return false;
  _groups.erase(it);
  Changed();
  return true;
}

bool ResGroupRegistry::JoinSetUp(const std::string& manifestName, GroupCallback& onDone) {
  auto it = _setUps.find(manifestName);
  if (it == _setUps.end()) return false;
  // A set-up whose routine was stopped (its host went) or ended by an error never completes.
  if (!it->second.routine.running()) {
    _setUps.erase(it);
    return false;
  }
  // The callback is moved only on success, so after false the caller still has it to pass to
  // BeginSetUp.
  it->second.waiters.push_back(std::move(onDone));
  return true;
}

uint64_t ResGroupRegistry::BeginSetUp(const std::string& manifestName, GroupCallback onDone) {
  SetUp& setUp = _setUps[manifestName];
  // A fresh id makes late calls from an earlier set-up of the same name miss this record.
  setUp.id = ++_nextSetUp;
  setUp.waiters.assign(1, std::move(onDone));
  setUp.routine = engine::Routine();
  return setUp.id;
}

void ResGroupRegistry::SetUpStarted(const std::string& manifestName, uint64_t id, engine::Routine routine) {
  auto it = _setUps.find(manifestName);
  if (it != _setUps.end() && it->second.id == id) it->second.routine = std::move(routine);
}

void ResGroupRegistry::CompleteSetUp(const std::string& manifestName, uint64_t id, const GroupPtr& group) {
  std::vector<GroupCallback> waiters;
  if (auto it = _setUps.find(manifestName); it != _setUps.end() && it->second.id == id) {
    // Waiters are taken out before any is called, so a callback may start or join set-ups without
    // disturbing this loop.
    waiters = std::move(it->second.waiters);
    // The routine handle goes with the record; the routine itself is still running this call.
    _setUps.erase(it);
  }
  GroupPtr registered = group;
  if (const GroupPtr* existing = Find(manifestName)) {
    registered = *existing;
  } else {
    _groups.emplace_back(manifestName, group);
    Changed();
  }
  for (const GroupCallback& onDone : waiters) onDone(registered);
}

void ResGroupRegistry::UpdateIndex(const Stamp& now) {
  if (!_indexed || _indexStamp.generation != now.generation) {
    std::vector<CrossAssetBundleGroup::IVirtualBundle*> bundles;
    for (const auto& entry : _groups)
      for (CrossAssetBundleGroup::IVirtualBundle* bundle : entry.second->virtualBundles()) bundles.push_back(bundle);
    _index.Rebuild(bundles);
    _indexed = true;
  } else {
    _index.Refresh();
  }
  _indexStamp = now;
  // Raising the epoch outdates every slot without clearing it. The first update makes it 1, so
  // untouched slots, at 0, never match.
  ++_epoch;
  _answers.resize(kAnswerSlots);
}

CrossAssetBundleGroup::IVirtualBundle* ResGroupRegistry::FindBundleOf(std::string_view path) {
  const Stamp now{_generation, AssetBundleLoader::rawChanges(), engine::Engine::Current().assetsDestroyed()};
  if (!_indexed || now != _indexStamp) UpdateIndex(now);
  const size_t hash = std::hash<std::string_view>{}(path);
  // The mask keeps the low ten bits: hashes 904 and 5000 both land in slot 904, hence the
  // comparison of hash and path.
  Answer& answer = _answers[hash & (kAnswerSlots - 1)];
  if (answer.epoch == _epoch && answer.hash == hash && answer.path == path) return answer.bundle;
  // A search that throws (a bundle it asks is not loaded) leaves the slot as it was.
  CrossAssetBundleGroup::IVirtualBundle* found = _index.Find(path);
  answer.epoch = _epoch;
  answer.hash = hash;
  answer.path.assign(path);
  answer.bundle = found;
  return found;
}

}  // namespace qv
