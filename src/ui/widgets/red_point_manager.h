// Notification dots: a tree of keys, each with a result flag computed by a script check function
// and, for a key with children, by its children's results. Dot objects are bound to keys through
// RedPointItem; a check of a key recomputes the keys connected to it (each at most once per
// check) and shows every bound object of a key exactly when the key's result is true. A check
// function that fails (a script error, or a result that is not a flag) is logged and counts as
// false; a parent that would close a cycle in the tree is refused with a log line.
//
// The manager lives on its own scene object "RedPointManager", kept across scene loads; the
// instance belongs to the current engine and is forgotten when its object goes. Main thread only.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/gameobject.h"
#include "engine/luart/lua_ref.h"
#include "services/queue/callback.h"

namespace qv {

class RedPointItem;

class RedPointManager : public engine::Behaviour {
 public:
  // A key's check: given the check's data, whether something new waits behind the key.
  using CheckActiveFunc = Callback<bool(engine::LuaRef)>;

  struct RedPointData {
    std::string key;
    bool result = false;
    // Filters the key answers to; empty: every filter.
    std::unordered_set<std::string> filterMap;
    CheckActiveFunc checkActiveFunc;
    // Keys whose results feed this key (ordered, no duplicates).
    std::vector<std::string> childKeyList;
    // Keys this key reports to (ordered).
    std::vector<std::string> parentKeyList;
    // The check that last visited the key.
    uint64_t visitedCheck = 0;
  };

  // The live manager, else one found in the scene, else a new object "RedPointManager".
  static RedPointManager* INSTANCE();
  // Declares or updates a key: its check function (none clears it), and, when given, its filters
  // and the parents it reports to (a parent is declared when missing). An empty key is ignored.
  static void BindKey(const std::string& key, CheckActiveFunc activeFunc, const std::vector<std::string>* parentKeyList,
                      const std::vector<std::string>* filterList);
  // Binds a dot object to a key; an already bound dot moves only with forceBind. A dot that has
  // not started yet binds when it starts.
  static void BindPointItem(engine::GameObject* object, const std::string& key, bool forceBind = false);
  // Unbinds the dot; nothing when no manager exists (none is made for this).
  static void UnbindPointItem(RedPointItem* item);
  static void UnbindPointItem(engine::GameObject* object);
  // Rechecks `key` and the keys connected to it. A key with filters runs only for an empty
  // filter or one of its own; its check function gets `checkData` when needCheckActive is set.
  static void Check(const std::string& key, const std::string& filter, const engine::LuaRef& checkData,
                    bool needCheckActive);
  // Rechecks every key from the leaves up, leaves in the order the keys were first declared.
  static void CheckAll();
  // Destroys the manager's object at once and forgets the instance.
  static void Destroy();

  // The key's result; false for a key never declared.
  bool GetPointResult(const std::string& key) const;
  // The key's data, or null.
  const RedPointData* Find(const std::string& key) const;

  void Awake() override;
  void OnDestroy() override;

 private:
  RedPointData* FindData(const std::string& key);
  RedPointData& Declare(const std::string& key);
  // Whether `key` is `ancestor` or lies below it (reached through the child lists).
  bool IsBelow(const std::string& key, const std::string& ancestor) const;
  void AddParent(RedPointData& child, const std::string& parent);
  void Evaluate(const std::string& key, const std::string& filter, const engine::LuaRef& checkData,
                bool needCheckActive);
  bool CallCheck(RedPointData& data, const engine::LuaRef& checkData);
  // Runs one check (a new visited record); forgets everything after it when it destroyed us.
  void RunCheck(const std::function<void()>& check);
  void Forget();
  void ShowItems(const std::string& key, bool result);
  void Bind(RedPointItem& item, const std::string& key, bool forceBind);
  void Unbind(RedPointItem& item);

  // In the order the keys were first declared; a deque keeps entries in place while checks run
  // scripts that may declare more keys.
  std::deque<RedPointData> _redPointDataMap;
  std::unordered_map<std::string, RedPointData*> _keyIndex;
  std::unordered_map<std::string, std::vector<engine::Ref<RedPointItem>>> _redPointItemMap;
  // The visited record: a key was visited by the current check when it holds the check's number.
  uint64_t _checkNumber = 0;
  int _checkDepth = 0;
};

// A notification dot: the component on a dot object that binds it to its key when it starts
// and unbinds it when it is destroyed.
class RedPointItem : public engine::Behaviour {
 public:
  std::string key;
  // Bound to the key's list.
  bool isBind = false;
  // The component has started.
  bool isWarmed = false;
  // A bind waits for the start.
  bool isBindPendding = false;

  void Start() override;
  void OnDestroy() override;
};

}  // namespace qv
