// Transform: the hierarchy and the local and world placement of a scene object.
#include "engine/core/gameobject.h"
#include "engine/luart/lua_class.h"
#include "lua/bindings/engine/engine_bindings.h"

namespace qv {

namespace {

using engine::Transform;

// Setting `parent` keeps the world placement, as SetParent with one argument does.
void SetParentKeepingWorld(Transform& self, Transform* parent) { self.SetParent(parent, true); }

}  // namespace

// SetParent has two forms: SetParent(p) goes through the wrapper and becomes SetParent(p, true),
// while the two-argument form lets the script choose whether the world placement is kept.
// Assigning parent uses the same wrapper, so it matches the one-argument call. Of the world values
// only position can be assigned; rotation and lossyScale have no setter, so scripts turn and scale
// an object through localRotation and localScale, which are bound directly to the members.
void Lua_Transform::reg(lua_State* L) {
  engine::LuaClass<Transform>(L, "Transform")
      .Base<engine::Component>()
      .Method<&SetParentKeepingWorld, &Transform::SetParent>("SetParent")
      .Method<&Transform::GetChild>("GetChild")
      .Method<&Transform::GetSiblingIndex>("GetSiblingIndex")
      .Method<&Transform::SetSiblingIndex>("SetSiblingIndex")
      .Method<&Transform::SetAsLastSibling>("SetAsLastSibling")
      .Method<&Transform::Find>("Find")
      .Method<&Transform::IsChildOf>("IsChildOf")
      .Method<&Transform::TransformPoint>("TransformPoint")
      .Method<&Transform::InverseTransformPoint>("InverseTransformPoint")
      .Property<&Transform::parent, &SetParentKeepingWorld>("parent")
      .Property<&Transform::childCount>("childCount")
      .Property<&Transform::root>("root")
      .Property<&Transform::position, &Transform::set_position>("position")
      .Property<&Transform::rotation>("rotation")
      .Property<&Transform::lossyScale>("lossyScale")
      .Field<&Transform::localPosition>("localPosition")
      .Field<&Transform::localRotation>("localRotation")
      .Field<&Transform::localScale>("localScale");
}

}  // namespace qv
