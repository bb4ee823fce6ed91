/*
 * Keeps a graph of keys and switches the dots bound to them on or off. A check walks from one key
 * to its children and parents through Evaluate, stores each flag in the key's RedPointData and
 * hands it to ShowItems. Keys live in a deque that _keyIndex points into, while the dot lists are
 * held apart, so a dot can be bound to a key that is not declared yet. Check functions and dot
 * activation run scripts that can call back in here or destroy the manager, so RunCheck counts the
 * nesting and puts off Forget until the outermost check has ended.
 */
#include "ui/widgets/red_point_manager.h"

#include <algorithm>
#include <exception>
#include <functional>

#include "engine/core/engine.h"
#include "engine/core/scene_singleton.h"
#include "services/logging/qv_debug.h"

namespace qv {

namespace {

using Singleton = engine::SceneSingleton<RedPointManager>;

}  // namespace

RedPointManager* RedPointManager::INSTANCE() { return Singleton::Get("RedPointManager"); }

void RedPointManager::Awake() {
  Singleton::Set(this);
  engine::DontDestroyOnLoad(gameObject());
}

void RedPointManager::OnDestroy() {
  Singleton::Release(this);
  // A check function may destroy the manager: the check then ends first, and forgets after.
  if (_checkDepth == 0) Forget();
}

void RedPointManager::Forget() {
  // Dropping the check functions releases the script functions they hold.
  _keyIndex.clear();
  // _keyIndex holds raw pointers into this deque, so the two must be emptied together.
  _redPointDataMap.clear();
  _redPointItemMap.clear();
}

void RedPointManager::RunCheck(const std::function<void()>& check) {
  ++_checkDepth;
  // The first check has number 1, so the 0 in a newly declared key does not count as visited.
  ++_checkNumber;
  check();
  if (--_checkDepth == 0 && destroyed()) Forget();
}

void RedPointManager::Destroy() { Singleton::DestroyInstance(); }

RedPointManager::RedPointData* RedPointManager::FindData(const std::string& key) {
  const auto it = _keyIndex.find(key);
  return it != _keyIndex.end() ? it->second : nullptr;
}

const RedPointManager::RedPointData* RedPointManager::Find(const std::string& key) const {
  const auto it = _keyIndex.find(key);
  return it != _keyIndex.end() ? it->second : nullptr;
}

bool RedPointManager::GetPointResult(const std::string& key) const {
  const RedPointData* data = Find(key);
  return data != nullptr && data->result;
}

RedPointManager::RedPointData& RedPointManager::Declare(const std::string& key) {
  if (RedPointData* data = FindData(key)) return *data;
  // Appending to a deque leaves references to its other entries valid, which the pointers in
  // _keyIndex and callers holding a RedPointData& rely on.
  RedPointData& data = _redPointDataMap.emplace_back();
  data.key = key;
  _keyIndex.emplace(key, &data);
  return data;
}

// Searches depth first through the child lists. A key counts as below itself, which also stops it
// from becoming its own parent.
bool RedPointManager::IsBelow(const std::string& key, const std::string& ancestor) const {
  if (key == ancestor) return true;
  const RedPointData* data = Find(ancestor);
  if (data == nullptr) return false;
  return std::any_of(data->childKeyList.begin(), data->childKeyList.end(),
                     [&](const std::string& child) { return IsBelow(key, child); });
}

// Links both directions, declaring the parent if needed. With b already reporting to a, asking a
// to report to b finds b among a's children and is refused.
void RedPointManager::AddParent(RedPointData& child, const std::string& parent) {
  // The tree refuses cycles, so a parent is never below its child and this walk ends.
  if (IsBelow(parent, child.key)) {
    QVDebug::LogError("RedPointManager: key " + child.key + " cannot report to " + parent +
                      ": that would close a cycle");
    return;
  }
  child.parentKeyList.push_back(parent);
  RedPointData& parentData = Declare(parent);
  if (std::find(parentData.childKeyList.begin(), parentData.childKeyList.end(), child.key) ==
      parentData.childKeyList.end())
    parentData.childKeyList.push_back(child.key);
}

// A null list leaves the stored filters or parents as they are, while an empty one clears them. No
// check runs here, so the stored result stays until the next one.
void RedPointManager::BindKey(const std::string& key, CheckActiveFunc activeFunc,
                              const std::vector<std::string>* parentKeyList,
                              const std::vector<std::string>* filterList) {
  if (key.empty()) return;
  RedPointManager* self = INSTANCE();
  RedPointData& data = self->Declare(key);
  data.checkActiveFunc = std::move(activeFunc);
  if (filterList != nullptr) {
    data.filterMap.clear();
    data.filterMap.insert(filterList->begin(), filterList->end());
  }
  if (parentKeyList != nullptr) {
    data.parentKeyList.clear();
    for (const std::string& parent : *parentKeyList)
      if (!parent.empty()) self->AddParent(data, parent);
  }
}

bool RedPointManager::CallCheck(RedPointData& data, const engine::LuaRef& checkData) {
  // A script error inside the function is logged by the bridge and reads as false; a result
  // that is no flag is thrown to us.
  try {
    return data.checkActiveFunc(checkData);
  } catch (const std::exception& e) {
    QVDebug::LogError("RedPointManager: the check of key " + data.key + " failed: " + e.what());
    return false;
  }
}

// Settles the key's own result first, then its children's, then walks up to the parents. Say A and
// B report to P, which has no check function: checking A sets A's flag and enters P, which finds A
// visited, evaluates B, stores A || B and updates its dots; A's dots come last.
void RedPointManager::Evaluate(const std::string& key, const std::string& filter, const engine::LuaRef& checkData,
                               bool needCheckActive) {
  RedPointData* data = FindData(key);
  if (data == nullptr) {
    ShowItems(key, false);
    return;
  }
  // Only the starting key is filtered, since the recursive calls pass an empty filter. A key with
  // the filter "x" asked for "y" returns here unmarked, its dots untouched.
  if (!data->filterMap.empty() && !filter.empty() && !data->filterMap.contains(filter)) return;
  // Child and parent evaluate each other, so the mark must be set before either loop or the two
  // would recurse without end.
  if (data->visitedCheck == _checkNumber) return;
  data->visitedCheck = _checkNumber;
  if (needCheckActive && data->checkActiveFunc) {
    data->result = CallCheck(*data, checkData);
    if (destroyed()) return;
  }
  // By index, with the key copied: check functions may declare keys while this runs.
  if (!data->childKeyList.empty()) {
    // Without a check function the children alone decide. The old flag has to be dropped first,
    // because the loop only ORs and could never turn a true back to false.
    if (!data->checkActiveFunc) data->result = false;
    for (size_t i = 0; i < data->childKeyList.size(); ++i) {
      const std::string child = data->childKeyList[i];
      Evaluate(child, {}, {}, true);
      if (destroyed()) return;
      data->result = data->result || GetPointResult(child);
    }
  }
  for (size_t i = 0; i < data->parentKeyList.size(); ++i) {
    const std::string parent = data->parentKeyList[i];
    Evaluate(parent, {}, {}, true);
    if (destroyed()) return;
  }
  ShowItems(key, data->result);
}

void RedPointManager::Check(const std::string& key, const std::string& filter, const engine::LuaRef& checkData,
                            bool needCheckActive) {
  RedPointManager* self = INSTANCE();
  self->RunCheck([&] { self->Evaluate(key, filter, checkData, needCheckActive); });
}

void RedPointManager::CheckAll() {
  RedPointManager* self = INSTANCE();
  // All leaves share one RunCheck, so a parent already visited for one leaf is not computed again
  // for the next unless a nested check took a new number. The size is read on each pass because
  // check functions may declare keys.
  self->RunCheck([self] {
    for (size_t i = 0; i < self->_redPointDataMap.size() && !self->destroyed(); ++i) {
      if (!self->_redPointDataMap[i].childKeyList.empty()) continue;
      const std::string key = self->_redPointDataMap[i].key;
      self->Evaluate(key, {}, {}, true);
    }
  });
}

void RedPointManager::ShowItems(const std::string& key, bool result) {
  const auto it = _redPointItemMap.find(key);
  if (it == _redPointItemMap.end()) return;
  // By index: activating a dot runs its scripts, which may bind or unbind dots.
  for (size_t i = 0; i < it->second.size(); ++i)
    if (RedPointItem* item = it->second[i].get()) item->gameObject()->SetActive(result);
}

void RedPointManager::BindPointItem(engine::GameObject* object, const std::string& key, bool forceBind) {
  if (key.empty() || object == nullptr) return;
  RedPointManager* self = INSTANCE();
  self->_redPointItemMap[key];
  self->Bind(*object->GetOrAddComponent<RedPointItem>(), key, forceBind);
}

// Before the dot has started only the key is noted, and a later call replaces it whatever
// forceBind says. Binding a started dot does not change its visibility; the next check of the key
// does.
void RedPointManager::Bind(RedPointItem& item, const std::string& key, bool forceBind) {
  if (!item.isWarmed) {
    item.key = key;
    item.isBindPendding = true;
    return;
  }
  if (item.isBind) {
    if (!forceBind) return;
    Unbind(item);
  }
  item.isBind = true;
  item.key = key;
  _redPointItemMap[key].emplace_back(&item);
}

void RedPointManager::UnbindPointItem(RedPointItem* item) {
  RedPointManager* self = Singleton::Live();
  if (self == nullptr || item == nullptr) return;
  self->Unbind(*item);
}

void RedPointManager::UnbindPointItem(engine::GameObject* object) {
  if (object != nullptr) UnbindPointItem(object->GetComponent<RedPointItem>());
}

void RedPointManager::Unbind(RedPointItem& item) {
  if (!item.isBind) return;
  const auto it = _redPointItemMap.find(item.key);
  if (it == _redPointItemMap.end()) return;
  item.isBind = false;
  std::vector<engine::Ref<RedPointItem>>& items = it->second;
  std::erase_if(items, [](const auto& ref) { return !ref; });  // dots destroyed meanwhile
  // If the dot's own reference already reads as empty, the sweep above has removed it and nothing
  // is found here.
  const auto found = std::find_if(items.begin(), items.end(), [&](const auto& ref) { return ref.get() == &item; });
  if (found != items.end()) items.erase(found);
}

void RedPointItem::Start() {
  // Must be set before BindPointItem below, or Bind would only note the key as pending again.
  isWarmed = true;
  if (!isBindPendding) return;
  isBindPendding = false;
  RedPointManager::BindPointItem(gameObject(), key);
  // Binding alone shows nothing, so the dot takes the key's stored result now; for an undeclared
  // key that hides it.
  gameObject()->SetActive(RedPointManager::INSTANCE()->GetPointResult(key));
}

void RedPointItem::OnDestroy() { RedPointManager::UnbindPointItem(this); }

}  // namespace qv
