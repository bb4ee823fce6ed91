// Look-ups of the designer tables, which several entries may share a key in: the first entry
// with the key counts. Internal to the designer module.
#pragma once

#include <vector>

namespace qv::UDesign::detail {

// The first entry whose `key` equals `value`, or null.
template <class E, class K, class V>
E* FirstOf(std::vector<E>& list, K E::*key, const V& value) {
  for (E& e : list)
    if (e.*key == value) return &e;
  return nullptr;
}

// The first entry whose `key` equals `value`, else a new one made from `value` and appended.
template <class E, class K, class V>
E& EnsureFirstOf(std::vector<E>& list, K E::*key, const V& value) {
  if (E* e = FirstOf(list, key, value)) return *e;
  return list.emplace_back(K(value));
}

}  // namespace qv::UDesign::detail
