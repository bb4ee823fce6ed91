// A set of pointers with O(1) add, remove and membership and a dense array to walk, for the
// registries the canvas UI keeps (order is not kept: removal moves the last item into the gap).
#pragma once

#include <cstddef>
#include <unordered_map>
#include <vector>

namespace engine {

template <class T>
class IndexedSet {
 public:
  // False when the item is there already.
  bool Add(T* item) {
    if (!at_.emplace(item, items_.size()).second) return false;
    items_.push_back(item);
    return true;
  }
  // False when the item is not there.
  bool Remove(const T* item) {
    auto it = at_.find(item);
    if (it == at_.end()) return false;
    const size_t slot = it->second;
    at_.erase(it);
    if (slot + 1 != items_.size()) {
      items_[slot] = items_.back();
      at_[items_[slot]] = slot;
    }
    items_.pop_back();
    return true;
  }
  bool Contains(const T* item) const { return at_.count(item) != 0; }
  const std::vector<T*>& items() const { return items_; }
  size_t size() const { return items_.size(); }
  bool empty() const { return items_.empty(); }

 private:
  std::vector<T*> items_;
  std::unordered_map<const T*, size_t> at_;
};

}  // namespace engine
