/*
 * Finds components by type name on an object, in its subtree or up its parent chain. Each entry
 * point first resolves the name through the type registry; an unknown name gives null or an empty
 * list, not an error. The helpers then walk the objects with the resolved type and pass over
 * destroyed components. Results are plain pointers that do not keep the components alive.
 */
#include "lua/bindings/engine/component_lookup.h"

#include "engine/core/reflection.h"

namespace qv {

namespace {

using engine::Component;
using engine::GameObject;
using engine::TypeInfo;

// The first match in component order wins. Destroyed components can still be in the list, so they
// are tested before the type.
Component* First(const GameObject& object, const TypeInfo& type) {
  for (const auto& c : object.components()) {
    if (!c->destroyed() && type.Matches(*c)) return c.get();
  }
  return nullptr;
}

void Collect(const GameObject& object, const TypeInfo& type, std::vector<Component*>& out) {
  for (const auto& c : object.components()) {
    if (!c->destroyed() && type.Matches(*c)) out.push_back(c.get());
  }
}

// Depth first, the object itself before its children. With children A and B, where A has a child
// A1, the order is object, A, A1, B, so a match on A1 wins over one on B.
Component* FirstInChildren(const GameObject& object, const TypeInfo& type, bool includeInactive) {
  // An inactive object ends the search for its whole branch, and this holds for the starting
  // object too: called on an inactive one without includeInactive, the result is null.
  if (!includeInactive && !object.activeInHierarchy()) return nullptr;
  if (Component* c = First(object, type)) return c;
  for (const engine::Transform* child : object.transform()->children()) {
    if (Component* c = FirstInChildren(*child->gameObject(), type, includeInactive)) return c;
  }
  return nullptr;
}

// Walks in the same order and with the same inactive rule as FirstInChildren, so the first item
// collected is the component that the single look-up returns. Keep the two in step.
void CollectInChildren(const GameObject& object, const TypeInfo& type, bool includeInactive,
                       std::vector<Component*>& out) {
  if (!includeInactive && !object.activeInHierarchy()) return;
  Collect(object, type, out);
  for (const engine::Transform* child : object.transform()->children()) {
    CollectInChildren(*child->gameObject(), type, includeInactive, out);
  }
}

}  // namespace

Component* ComponentNamed(const GameObject& object, std::string_view typeName) {
  const TypeInfo* type = engine::TypeRegistry::Find(typeName);
  return type != nullptr ? First(object, *type) : nullptr;
}

LuaObjectList<Component> ComponentsNamed(const GameObject& object, std::string_view typeName) {
  LuaObjectList<Component> out;
  if (const TypeInfo* type = engine::TypeRegistry::Find(typeName)) Collect(object, *type, out.items);
  return out;
}

Component* ComponentNamedInChildren(const GameObject& object, std::string_view typeName, bool includeInactive) {
  const TypeInfo* type = engine::TypeRegistry::Find(typeName);
  return type != nullptr ? FirstInChildren(object, *type, includeInactive) : nullptr;
}

LuaObjectList<Component> ComponentsNamedInChildren(const GameObject& object, std::string_view typeName,
                                                   bool includeInactive) {
  LuaObjectList<Component> out;
  if (const TypeInfo* type = engine::TypeRegistry::Find(typeName)) {
    CollectInChildren(object, *type, includeInactive, out.items);
  }
  return out;
}

// Starts at the object itself, so its own match comes before any ancestor's. Unlike the child
// searches, it has no active check: components on inactive objects are found as well.
Component* ComponentNamedInParent(const GameObject& object, std::string_view typeName) {
  const TypeInfo* type = engine::TypeRegistry::Find(typeName);
  if (type == nullptr) return nullptr;
  // The walk ends after the root, whose parent is null.
  for (const engine::Transform* t = object.transform(); t != nullptr; t = t->parent()) {
    if (Component* c = First(*t->gameObject(), *type)) return c;
  }
  return nullptr;
}

}  // namespace qv
