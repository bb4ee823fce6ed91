/*
 * Keeps the transform tree and the objects' links to it consistent. World values are not stored:
 * they are computed by walking up the parents, and world setters convert back into local values.
 * Structural changes follow one order: warn the components, relink, restore the pose, then let the
 * engine spread the active state and send the closing notifications. Top-level transforms have no
 * parent and are listed in their scene's roots instead, so sibling order and reparenting treat the
 * two cases apart. Hooks can change the tree during a walk, so loops that call them go by index.
 */
#include "engine/core/gameobject.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/reflection.h"

namespace engine {

namespace {
// Divides axis by axis and gives 0 where the divisor is 0: (6, 4, 2) by (2, 0, 1) is (3, 0, 2).
Vector3 DivideSafe(Vector3 a, Vector3 b) {
  auto d = [](float x, float y) { return y == 0 ? 0.f : x / y; };
  return {d(a.x, b.x), d(a.y, b.y), d(a.z, b.z)};
}
}  // namespace

// --- Transform --------------------------------------------------------------------------------

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return children_[static_cast<size_t>(index)];
}

// Multiplies up to the root on every call, so the cost grows with depth. The parent's matrix
// stands on the left because the local one applies first.
Matrix4x4 Transform::localToWorldMatrix() const {
  Matrix4x4 local = Matrix4x4::TRS(localPosition, localRotation, localScale);
  return parent_ ? parent_->localToWorldMatrix() * local : local;
}

// Hooks run for live objects only: not while a scene is being built, not once destruction began.
namespace {
// The index walk also reaches components a hook adds. Activity is tested only once, before the
// first call.
template <class F>
void ForEachLiveComponent(GameObject& go, F&& f) {
  if (!go.activeInHierarchy() || go.destroyed()) return;
  const auto& list = go.components();
  for (size_t i = 0; i < list.size(); ++i)
    if (Component* c = list[i].get(); !c->destroyed()) f(*c);
}
}  // namespace

// Tells the whole subtree, since a new ancestor concerns the descendants too. SetParent calls it
// with true while the old links stand and with false once the new ones do.
void Transform::NotifyParentChange(bool before) {
  ForEachLiveComponent(*gameObject(), [before](Component& c) {
    before ? c.OnBeforeTransformParentChanged() : c.OnTransformParentChanged();
  });
  for (size_t i = 0; i < children_.size(); ++i) children_[i]->NotifyParentChange(before);
}

void Transform::NotifyChildrenChanged() {
  ForEachLiveComponent(*gameObject(), [](Component& c) { c.OnTransformChildrenChanged(); });
}

// For a top-level object this is its place among the scene's roots, or 0 if the scene is gone.
int Transform::GetSiblingIndex() const {
  if (parent_ == nullptr) {
    Engine& e = gameObject()->engine();
    auto* scene = e.FindScene(gameObject()->scene_handle_);
    if (scene == nullptr) return 0;
    auto it = std::find(scene->roots.begin(), scene->roots.end(), gameObject());
    return static_cast<int>(it - scene->roots.begin());
  }
  auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
  return static_cast<int>(it - parent_->children_.begin());
}

// The item is removed before the index is clamped, so the index is its final position. In A, B, C,
// moving A to 1 gives B, A, C, and moving it to 9 puts it last. Only a parent is notified; roots
// have none.
void Transform::SetSiblingIndex(int index) {
  auto move = [index](auto& list, auto* item) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it == list.end()) return;
    list.erase(it);
    size_t at = static_cast<size_t>(std::clamp(index, 0, static_cast<int>(list.size())));
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), item);
  };
  if (parent_ != nullptr) {
    move(parent_->children_, this);
    parent_->NotifyChildrenChanged();
  } else if (auto* scene = gameObject()->engine().FindScene(gameObject()->scene_handle_)) {
    move(scene->roots, gameObject());
  }
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_ != nullptr) t = t->parent_;
  return t;
}

// Each part of the path matches direct children only, and the first child of that name is taken
// without going back: if two are called "arm" and only the second has a "hand", "arm/hand" gives
// null. An empty path gives null as well, not this transform.
Transform* Transform::Find(std::string_view path) const {
  const Transform* at = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* c : at->children_)
      if (c->gameObject()->name() == head) {
        next = c;
        break;
      }
    if (next == nullptr) return nullptr;
    at = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return at == this ? nullptr : const_cast<Transform*>(at);
}

// A transform counts as a child of itself, which SetParent relies on to refuse cycles.
bool Transform::IsChildOf(const Transform* other) const {
  for (const Transform* t = this; t != nullptr; t = t->parent_)
    if (t == other) return true;
  return false;
}

Quaternion Transform::rotation() const { return parent_ ? parent_->rotation() * localRotation : localRotation; }

// A product per axis that ignores rotation, so under a rotated parent with uneven scale it is only
// an approximation.
Vector3 Transform::lossyScale() const {
  return parent_ ? Vector3::Scale(parent_->lossyScale(), localScale) : localScale;
}

Vector3 Transform::position() const { return parent_ ? parent_->TransformPoint(localPosition) : localPosition; }

Vector3 Transform::TransformPoint(Vector3 local) const { return localToWorldMatrix().MultiplyPoint3x4(local); }

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
  const Matrix4x4 toWorld = localToWorldMatrix();
  // An inverse whose last element is 0 is taken as the sign of a matrix that cannot be inverted.
  const Matrix4x4 toLocal = toWorld.inverse();
  // A scale of zero flattens the space: undo what can be undone, axis by axis.
  if (toLocal.m[3][3] == 0) return DivideSafe(rotation().inverse() * (world - position()), lossyScale());
  return toLocal.MultiplyPoint3x4(world);
}

// The world point goes through the parent's space, so the parent link must already be the new one
// when SetParent calls this.
void Transform::set_position(Vector3 world) { localPosition = parent_ ? parent_->InverseTransformPoint(world) : world; }

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_ || parent == this) return;
  if (parent != nullptr && parent->IsChildOf(this)) return;  // would make a cycle
  GameObject* go = gameObject();
  Engine& e = go->engine();
  // The world pose is taken before any link changes; afterwards the same calls would answer for
  // the new parent.
  Vector3 pos = position();
  Quaternion rot = rotation();
  Vector3 scale = lossyScale();

  NotifyParentChange(true);
  ParentChanging();
  Transform* oldParent = parent_;
  if (parent_ != nullptr) {
    std::erase(parent_->children_, this);
  } else {
    e.RemoveRoot(go);
  }
  // The old parent or the scene's root list has let go by now, so the transform is never listed in
  // two places.
  parent_ = parent;
  if (parent != nullptr) {
    parent->children_.push_back(this);
    // The subtree moves into the parent's scene.
    int scene = parent->gameObject()->scene_handle_;
    std::vector<Transform*> stack{this};
    while (!stack.empty()) {
      Transform* t = stack.back();
      stack.pop_back();
      t->gameObject()->scene_handle_ = scene;
      stack.insert(stack.end(), t->children_.begin(), t->children_.end());
    }
  } else {
    // Without a parent the object stays in the scene it was in, as its last root.
    e.AddRoot(go, go->scene_handle_);
  }
  // Solves for local values that give the old world pose under the new parent: a world scale of 6
  // under a parent scale of 2 becomes 3. When false, the local values stay and the object moves
  // with its new parent.
  if (worldPositionStays) {
    set_position(pos);
    localRotation = parent ? parent->rotation().inverse() * rot : rot;
    localScale = parent ? DivideSafe(scale, parent->lossyScale()) : scale;
  }
  ParentChanged(worldPositionStays);
  // Runs after links and pose are settled, so Awake, OnEnable and OnDisable see the final place.
  // Moving under an inactive parent disables the subtree here.
  e.PropagateActive(*go, parent ? parent->gameObject()->activeInHierarchy() : true);
  NotifyParentChange(false);
  if (oldParent != nullptr) oldParent->NotifyChildrenChanged();
  if (parent != nullptr) parent->NotifyChildrenChanged();
}

// --- GameObject -------------------------------------------------------------------------------

GameObject::GameObject(Engine& engine, std::string name) : Object(std::move(name)), engine_(&engine) {}

GameObject* GameObject::Create(std::string name, Transform* parent) {
  return Engine::Current().CreateGameObject(std::move(name), parent);
}

GameObject* GameObject::FindWithTag(std::string_view tag) { return Engine::Current().FindWithTag(tag); }
GameObject* GameObject::Find(std::string_view name) { return Engine::Current().FindByName(name); }

void GameObject::SetActive(bool active) {
  // An object whose destruction has begun stays as it is: its components may have had their
  // OnDestroy already.
  if (active_self_ == active || destroyed() || destroying_) return;
  // Under an inactive parent only this flag changes; the hooks wait until the parent becomes
  // active.
  active_self_ = active;
  Transform* parent = transform_->parent();
  engine_->PropagateActive(*this, parent ? parent->gameObject()->activeInHierarchy() : true);
}

Scene GameObject::scene() const { return Scene{scene_handle_}; }

// Takes ownership. The component is linked and listed before Attached runs, because its Awake may
// already use its object. Awake may also destroy it, so the returned pointer can be to a destroyed
// component, which stays in memory until the end of the frame.
Component* GameObject::Attach(std::unique_ptr<Component> component, uint8_t hooks) {
  Component* c = component.get();
  c->game_object_ = this;
  c->hooks_ = hooks;
  components_.push_back(std::move(component));
  engine_->Attached(*c);
  return c;
}

Component* GameObject::AddComponent(const TypeInfo& type) { return type.Create(*this); }

// Swaps the transform for another kind while the object keeps its pose, parent, children and
// sibling position. The children are warned while the old transform is still in place and told of
// the change only after all links point to the new one.
Transform* GameObject::ReplaceTransform(std::unique_ptr<Transform> replacement) {
  Transform* old = transform_;
  Transform* now = replacement.get();
  for (Transform* child : old->children_) child->ParentChanging();
  now->game_object_ = this;
  now->set_name(name());
  now->localPosition = old->localPosition;
  now->localRotation = old->localRotation;
  now->localScale = old->localScale;
  // The old local x and y read as anchored to nothing: the new kind takes them as its offset
  // from its anchors.
  now->ParentChanging();
  now->parent_ = old->parent_;
  now->children_ = std::move(old->children_);
  old->children_.clear();
  // Replaced in place, so the sibling order does not change.
  if (now->parent_ != nullptr) std::replace(now->parent_->children_.begin(), now->parent_->children_.end(), old, now);
  for (Transform* child : now->children_) child->parent_ = now;
  transform_ = now;
  // The old transform goes the way of destroyed components: Refs to it read null from now on.
  auto slot = std::find_if(components_.begin(), components_.end(), [old](const auto& c) { return c.get() == old; });
  // Invalidated but kept in the graveyard, since callers may still hold the old pointer this
  // frame.
  old->Invalidate();
  engine_->graveyard_.push_back(std::move(*slot));
  *slot = std::move(replacement);
  now->ParentChanged(false);
  for (Transform* child : now->children_) child->ParentChanged(false);
  // A transform has no lifecycle of its own to deliver: the new one is where the old one was.
  now->awoken_ = old->awoken_;
  now->enable_delivered_ = old->enable_delivered_;
  // Marked as started, so no Start is run for it.
  now->started_ = true;
  return now;
}

}  // namespace engine
