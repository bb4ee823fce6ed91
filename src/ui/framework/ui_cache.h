// The units a UI scene knows, by name, plus a least-recently-used list of its pages that may be
// unloaded automatically. When more such pages are listed than the capacity allows, the least
// recently used one is offered for eviction: a hidden page is removed and destroyed at once, a
// shown one goes back to the front and the offer passes on, at most `capacity` times. Owned by
// its scene. Main thread only.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <unordered_map>

#include "engine/core/object.h"
#include "services/lru/lru_cache.h"

namespace qv {

class UIAssembly;
class UIPage;

class UICache {
 public:
  explicit UICache(int capacity);
  UICache(const UICache&) = delete;
  UICache& operator=(const UICache&) = delete;

  int capacity() const { return _capacity; }
  // Values below 2 become 1.
  void set_capacity(int capacity);

  // False for an unknown key and for a destroyed unit (which is forgotten).
  bool ContainsKey(const std::string& key);
  // The live unit under the key, or none.
  UIAssembly* Get(const std::string& key);
  // A copy of the names.
  std::set<std::string> KeySet() const;
  // Sets the entry; an automatically unloaded page also becomes the most recently used.
  void Set(const std::string& key, UIAssembly* unit);
  // Moves the entry to `other` without eviction notice.
  void MoveToAnotherCache(const std::string& key, UICache& other);
  void Remove(const std::string& key, bool needNotify = false);
  // Empties the list, then the map. Shown pages are not listed again while it clears.
  void Clear();

 private:
  void OnEvicted(const engine::Ref<UIPage>& page, int retryCount);

  std::unique_ptr<LRUCache<std::string, engine::Ref<UIPage>>> _lruCache;
  std::unordered_map<std::string, engine::Ref<UIAssembly>> _normalCache;
  int _capacity;
  bool _clearing = false;
};

}  // namespace qv
