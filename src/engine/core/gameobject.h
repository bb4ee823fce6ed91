// Scene objects and their transforms. The engine owns every object; hold Ref<T> across calls.
// Main thread only.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/matrix4x4.h"

namespace engine {

class Engine;
class TypeInfo;
struct Scene;

// Position in the hierarchy plus a local translation, rotation and scale. A transform kind
// (RectTransform) derives from it and takes its place on an object through AddComponent.
class Transform : public Component {
 public:
  Transform* parent() const { return parent_; }
  // Re-parents; with worldPositionStays the object keeps its world position, rotation and scale.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling() { SetSiblingIndex(static_cast<int>(parent_ ? parent_->children_.size() : 1 << 30)); }
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  Transform* root();
  // A descendant by slash-separated names ("a/b/c"), or null.
  Transform* Find(std::string_view path) const;
  bool IsChildOf(const Transform* other) const;
  const std::vector<Transform*>& children() const { return children_; }

  Vector3 localPosition;
  Quaternion localRotation;
  Vector3 localScale{1, 1, 1};
  // The local rotation as Euler angles in degrees (each in [0, 360) when read).
  Vector3 localEulerAngles() const { return localRotation.eulerAngles(); }
  void set_localEulerAngles(Vector3 degrees) { localRotation = Quaternion::Euler(degrees.x, degrees.y, degrees.z); }

  Vector3 position() const;
  void set_position(Vector3 world);
  Quaternion rotation() const;
  Vector3 lossyScale() const;
  Vector3 TransformPoint(Vector3 local) const;
  Vector3 InverseTransformPoint(Vector3 world) const;
  // Local space to world space and back, as matrices (parents first).
  Matrix4x4 localToWorldMatrix() const;
  Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }

 protected:
  Transform() = default;
  // Called around every change of parent and when a transform kind replaces the object's
  // transform (or its parent's), whether or not the object is active: transform kinds keep their
  // derived state up to date here. `worldPlacementKept` tells whether SetParent kept the world
  // placement; otherwise the local placement is the one kept.
  virtual void ParentChanging() {}
  virtual void ParentChanged(bool /*worldPlacementKept*/) {}

 private:
  friend class GameObject;
  friend class Engine;
  void NotifyParentChange(bool before);
  void NotifyChildrenChanged();
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
};

class GameObject final : public Object {
 public:
  // Creates an object in the active scene of the current engine (under `parent` when given).
  static GameObject* Create(std::string name = "New Game Object", Transform* parent = nullptr);
  // The first active object carrying `tag`, or null.
  static GameObject* FindWithTag(std::string_view tag);
  // The first active object named `name`, or null.
  static GameObject* Find(std::string_view name);

  Transform* transform() const { return transform_; }
  bool activeSelf() const { return active_self_; }
  bool activeInHierarchy() const { return active_in_hierarchy_; }
  // Delivers the pending Awake/OnEnable or OnDisable of the whole subtree before returning.
  // Nothing happens once the object's destruction has begun.
  void SetActive(bool active);

  const std::string& tag() const { return tag_; }
  void set_tag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  int layer = 0;
  Scene scene() const;

  // Adds a T; a transform kind replaces the object's transform instead (once).
  template <class T>
  T* AddComponent();
  Component* AddComponent(const TypeInfo& type);
  // The first live component of type T on this object, or null.
  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetOrAddComponent() {
    T* c = GetComponent<T>();
    return c ? c : AddComponent<T>();
  }
  template <class T>
  void GetComponents(std::vector<T*>& out) const;
  // Components of type T on this object and its descendants, in pre-order.
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  Engine& engine() const { return *engine_; }

 private:
  friend class Engine;
  friend class Transform;
  friend class Behaviour;
  friend class SceneBuilder;
  GameObject(Engine& engine, std::string name);
  Component* Attach(std::unique_ptr<Component> component, uint8_t hooks);
  Transform* ReplaceTransform(std::unique_ptr<Transform> replacement);

  Engine* engine_;
  Transform* transform_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
  std::string tag_ = "Untagged";
  int scene_handle_ = 0;
  int slot_ = -1;
  bool active_self_ = true;
  bool active_in_hierarchy_ = false;
  bool dormant_ = false;     // being built from a scene or template: no lifecycle yet
  bool destroying_ = false;  // its destruction has begun
};

namespace detail {
// Which per-frame hooks T overrides, found from where its Update/LateUpdate are declared.
template <class T>
constexpr uint8_t HooksOf() {
  uint8_t h = 0;
  if constexpr (!std::is_same_v<decltype(&T::Update), decltype(&Component::Update)>) h |= 1;
  if constexpr (!std::is_same_v<decltype(&T::LateUpdate), decltype(&Component::LateUpdate)>) h |= 2;
  return h;
}
}  // namespace detail

template <class T>
T* GameObject::AddComponent() {
  static_assert(std::is_base_of_v<Component, T>);
  if constexpr (std::is_base_of_v<Transform, T>) {
    if (T* existing = dynamic_cast<T*>(transform_)) return existing;
    return static_cast<T*>(ReplaceTransform(std::make_unique<T>()));
  } else {
    return static_cast<T*>(Attach(std::make_unique<T>(), detail::HooksOf<T>()));
  }
}

template <class T>
T* GameObject::GetComponent() const {
  for (const auto& c : components_) {
    if (c->destroyed()) continue;
    if (auto* t = dynamic_cast<T*>(c.get())) return t;
  }
  return nullptr;
}

template <class T>
void GameObject::GetComponents(std::vector<T*>& out) const {
  for (const auto& c : components_) {
    if (c->destroyed()) continue;
    if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  }
}

template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
  if (!includeInactive && !active_in_hierarchy_) return;
  GetComponents(out);
  for (Transform* child : transform_->children_) child->gameObject()->GetComponentsInChildren(out, includeInactive);
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !active_in_hierarchy_) return nullptr;
  if (T* t = GetComponent<T>()) return t;
  for (Transform* child : transform_->children_)
    if (T* t = child->gameObject()->template GetComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

template <class T>
T* GameObject::GetComponentInParent() const {
  for (const Transform* t = transform_; t != nullptr; t = t->parent())
    if (T* c = t->gameObject()->template GetComponent<T>()) return c;
  return nullptr;
}

template <class T>
T* Component::GetComponent() const {
  return game_object_->GetComponent<T>();
}

inline Transform* Component::transform() const { return game_object_->transform(); }
inline const std::string& Component::tag() const { return game_object_->tag(); }

}  // namespace engine
