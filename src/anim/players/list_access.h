// Index and removal on the players' lists of shared records, as designer tools address them:
// an index outside the list gives null, removing what the list lacks gives false.
#pragma once

#include <algorithm>
#include <vector>

namespace qv::UAnimation::list_access {

// The item at `index`, or null outside the list.
template <class P>
P SharedAt(const std::vector<P>& list, int index) {
  return index >= 0 && index < static_cast<int>(list.size()) ? list[static_cast<size_t>(index)] : nullptr;
}

// Removes the first occurrence of `item`; false for none or an item not in the list.
template <class P>
bool RemoveShared(std::vector<P>& list, const P& item) {
  const auto it = std::find(list.begin(), list.end(), item);
  if (it == list.end() || !item) return false;
  list.erase(it);
  return true;
}

}  // namespace qv::UAnimation::list_access
