// A map with a capacity that keeps its entries in order of use. When a Set takes it over the
// capacity, the least recently used entry leaves and onElementRemove tells its value and the
// Set's retry count; a listener may keep the value by setting it again with a higher count,
// which offers the next least recently used entry, until the count reaches the capacity.
// One thread uses a cache; only subscribing to onElementRemove may happen from others.
#pragma once

#include <cstdint>
#include <functional>
#include <ranges>
#include <unordered_map>
#include <utility>

#include "services/lru/atomic_event.h"

namespace qv {

template <class K, class T, class Hash = std::hash<K>>
class LRUCache {
 public:
  // A capacity of 0 or less never evicts.
  explicit LRUCache(int32_t capacity) : _capacity(capacity) {}
  LRUCache(const LRUCache&) = delete;  // the list links point into this object
  LRUCache& operator=(const LRUCache&) = delete;

  // Fired with the value and the retry count of every entry evicted, removed or cleared.
  // Subscribing is safe from any thread.
  AtomicEvent<const T&, int32_t> onElementRemove;

  int32_t capacity() const { return _capacity; }
  // Takes effect at the next Set; evicts nothing by itself.
  void set_capacity(int32_t capacity) { _capacity = capacity; }
  int32_t size() const { return static_cast<int32_t>(_dictCache.size()); }
  // A live view of the keys, in no particular order.
  auto KeySet() const { return std::views::keys(_dictCache); }

  // Does not change the order.
  bool ContainsKey(const K& key) const { return _dictCache.contains(key); }

  // The value, made the most recently used; a default value when the key has none.
  T Get(const K& key) {
    auto it = _dictCache.find(key);
    if (it == _dictCache.end()) return T{};
    MoveToHead(&it->second);
    return it->second.Value;
  }

  // Sets or adds the entry as the most recently used; then, when over the capacity and
  // tryRemoveTimes is below it, evicts the least recently used entry with that count.
  void Set(const K& key, T value, int32_t tryRemoveTimes = 0) {
    auto [it, added] = _dictCache.try_emplace(key, std::move(value));  // moves only when added
    ListNode& node = it->second;
    if (added) {
      node.Key = &it->first;
      AttachToHead(&node);
    } else {
      node.Value = std::move(value);
      MoveToHead(&node);
    }
    if (size() > _capacity && tryRemoveTimes < _capacity) RemoveLast(tryRemoveTimes);
  }

  // Removes the entry and fires onElementRemove(value, 0); false when there is none.
  bool Remove(const K& key) { return Take(key, true); }
  // Removes the entry without an event; false when there is none.
  bool RemoveWithoutNotify(const K& key) { return Take(key, false); }

  // Removes every entry, least recently used first, each with onElementRemove(value, 0).
  // Entries that listeners set again meanwhile stay, so a listener that keeps values cannot
  // make this loop forever.
  void Clear() {
    for (size_t n = _dictCache.size(); n > 0 && _linkHead.Next != &_linkHead; --n) RemoveLast(0);
  }

 private:
  struct Links {
    Links* Prev;
    Links* Next;
  };
  struct ListNode : Links {
    explicit ListNode(T value) : Links{nullptr, nullptr}, Value(std::move(value)) {}
    T Value;
    const K* Key = nullptr;  // the map's own copy
  };

  void AttachToHead(ListNode* n) {
    n->Prev = &_linkHead;
    n->Next = _linkHead.Next;
    _linkHead.Next->Prev = n;
    _linkHead.Next = n;
  }
  void MoveToHead(ListNode* n) {
    RemoveFromList(n);
    AttachToHead(n);
  }
  static void RemoveFromList(ListNode* n) {
    n->Prev->Next = n->Next;
    n->Next->Prev = n->Prev;
  }

  // Unlinks and unmaps the node first, so listeners see the cache without it.
  T Unlink(ListNode* n) {
    T value = std::move(n->Value);
    RemoveFromList(n);
    _dictCache.erase(_dictCache.find(*n->Key));  // by position: the key lives in the node
    return value;
  }
  void RemoveLast(int32_t tryRemoveTimes) {
    if (_linkHead.Prev == &_linkHead) return;
    T value = Unlink(static_cast<ListNode*>(_linkHead.Prev));
    onElementRemove.Invoke(value, tryRemoveTimes);
  }
  bool Take(const K& key, bool notify) {
    auto it = _dictCache.find(key);
    if (it == _dictCache.end()) return false;
    T value = Unlink(&it->second);
    if (notify) onElementRemove.Invoke(value, 0);
    return true;
  }

  int32_t _capacity;
  // Nodes live in the map; unordered_map never moves them, so the list can link them.
  std::unordered_map<K, ListNode, Hash> _dictCache;
  // The head of the circular list: after it the most recently used entry, before it the least.
  Links _linkHead{&_linkHead, &_linkHead};
};

}  // namespace qv
