// The registry of a localiser: the elements that show a localised text or image, each with what
// it registered with, in the order they registered. Registering again replaces the entry and
// keeps its place. Elements are kept weakly; a refresh walks a copy, so the scripts' callbacks
// may register and unregister meanwhile. Main thread only.
#pragma once

#include <list>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/object.h"

namespace qv {

template <class Element, class Value>
class LocalizerRegistry {
 public:
  void Register(Element* element, Value value) {
    if (const auto it = index_.find(element); it != index_.end()) {
      it->second->second = std::move(value);
      return;
    }
    entries_.emplace_back(engine::Ref<Element>(element), std::move(value));
    index_[element] = std::prev(entries_.end());
  }
  void UnRegister(Element* element) {
    const auto it = index_.find(element);
    if (it == index_.end()) return;
    entries_.erase(it->second);
    index_.erase(it);
  }
  void Clear() {
    entries_.clear();
    index_.clear();
  }
  size_t size() const { return entries_.size(); }
  std::vector<std::pair<engine::Ref<Element>, Value>> Snapshot() const { return {entries_.begin(), entries_.end()}; }

 private:
  using Entries = std::list<std::pair<engine::Ref<Element>, Value>>;
  Entries entries_;
  std::unordered_map<Element*, typename Entries::iterator> index_;
};

}  // namespace qv
