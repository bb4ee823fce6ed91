// A fast dynamic_cast of components to the interfaces they may implement. The answer for a
// component's most-derived type never changes, so it is worked out once per type (by
// dynamic_cast) and remembered as the pointer adjustment; later casts are a table look-up.
// Meant for the hot walks over components (layout, rendering). Main thread only.
#pragma once

#include <cstddef>
#include <typeinfo>
#include <unordered_map>

#include "engine/core/component.h"
#include "engine/core/gameobject.h"

namespace engine {

template <class T>
T* ComponentCast(Component* c) {
  if (c == nullptr) return nullptr;
  constexpr std::ptrdiff_t kNot = PTRDIFF_MIN;
  static std::unordered_map<const std::type_info*, std::ptrdiff_t> adjustments;
  const std::type_info* type = &typeid(*c);
  auto it = adjustments.find(type);
  if (it == adjustments.end()) {
    T* cast = dynamic_cast<T*>(c);
    const std::ptrdiff_t adjust = cast ? reinterpret_cast<char*>(cast) - reinterpret_cast<char*>(c) : kNot;
    it = adjustments.emplace(type, adjust).first;
  }
  return it->second == kNot ? nullptr : reinterpret_cast<T*>(reinterpret_cast<char*>(c) + it->second);
}

template <class T>
const T* ComponentCast(const Component* c) {
  return ComponentCast<T>(const_cast<Component*>(c));
}

// The first live component of `go` that is a T (GetComponent through ComponentCast).
template <class T>
T* FindComponent(const GameObject& go) {
  for (const auto& c : go.components())
    if (T* t = ComponentCast<T>(c.get()); t != nullptr && !c->destroyed()) return t;
  return nullptr;
}

}  // namespace engine
