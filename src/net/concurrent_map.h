// A hash map that any thread may use; each operation is one atomic step under the map's lock.
// Values are handed out by copy (shared pointers, mostly), so no lock is held while a caller
// works with what it got.
#pragma once

#include <mutex>
#include <optional>
#include <unordered_map>
#include <vector>

namespace qv::Assets::Network {

template <class K, class V>
class ConcurrentMap {
 public:
  // Adds `value` under `key` unless the key is taken; true when added.
  bool TryAdd(const K& key, V value) {
    std::lock_guard lock(mutex_);
    return map_.try_emplace(key, std::move(value)).second;
  }
  // Adds or replaces.
  void Set(const K& key, V value) {
    std::lock_guard lock(mutex_);
    map_.insert_or_assign(key, std::move(value));
  }
  std::optional<V> TryGet(const K& key) const {
    std::lock_guard lock(mutex_);
    auto it = map_.find(key);
    if (it == map_.end()) return std::nullopt;
    return it->second;
  }
  std::optional<V> TryRemove(const K& key) {
    std::lock_guard lock(mutex_);
    auto it = map_.find(key);
    if (it == map_.end()) return std::nullopt;
    V value = std::move(it->second);
    map_.erase(it);
    return value;
  }
  // Removes the entry only while it holds `expected`; true when removed.
  bool TryRemove(const K& key, const V& expected) {
    std::lock_guard lock(mutex_);
    auto it = map_.find(key);
    if (it == map_.end() || !(it->second == expected)) return false;
    map_.erase(it);
    return true;
  }
  // A snapshot of the values.
  std::vector<V> Values() const {
    std::lock_guard lock(mutex_);
    std::vector<V> out;
    out.reserve(map_.size());
    for (const auto& [key, value] : map_) out.push_back(value);
    return out;
  }
  size_t Count() const {
    std::lock_guard lock(mutex_);
    return map_.size();
  }

 private:
  mutable std::mutex mutex_;
  std::unordered_map<K, V> map_;
};

}  // namespace qv::Assets::Network
