// A bounded append for lists that keep only their newest items. Main thread, like the lists.
#pragma once

#include <cstdint>
#include <utility>

namespace qv {

class CollectionExtension {
 public:
  // Appends `item` to a non-null `list`, first removing its first item when it already holds
  // `max` or more (one at most per call).
  template <class List, class Item>
  static void Add(List* list, Item&& item, int32_t max) {
    if (list == nullptr) return;
    if (static_cast<int64_t>(list->size()) >= max && !list->empty()) list->erase(list->begin());
    list->push_back(std::forward<Item>(item));
  }
};

}  // namespace qv
