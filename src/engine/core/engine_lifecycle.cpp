// The Engine's lifecycle delivery: Awake, OnEnable and OnDisable as objects attach and change
// activity, destroys deferred and immediate, and the frame phases that run Start, Update and
// LateUpdate and end the frame.
#include "engine/core/engine.h"

#include <algorithm>
#include <cassert>

#include "engine/core/detail/engine_hooks.h"
#include "engine/core/log.h"

namespace engine {

using detail::CollectSubtree;
using detail::Guarded;

// Brings a newly attached component up to the state of its object. On a dormant or inactive object
// nothing runs here; Awake is then left to PropagateActive. Awake may destroy or disable the
// component or deactivate the object, so all three are checked again before OnEnable.
void Engine::Attached(Component& c) {
  c.set_name(c.gameObject()->name());
  GameObject& go = *c.gameObject();
  if (go.dormant_ || !go.activeInHierarchy()) return;
  c.awoken_ = true;
  Guarded(c, "Awake", [&] { c.Awake(); });
  if (!c.destroyed() && c.enabled_ && go.activeInHierarchy()) DeliverEnable(c);
}

// The flag is set before the hook runs, so a nested call cannot deliver OnEnable twice. Start is
// queued once in a component's life: disabling and enabling it again before RunStarts finds
// start_queued_ still set.
void Engine::DeliverEnable(Component& c) {
  if (c.enable_delivered_ || c.destroyed()) return;
  c.enable_delivered_ = true;
  if (c.hooks_ & Component::kUpdate) ListAdd(updaters_, c, c.update_slot_);
  if (c.hooks_ & Component::kLateUpdate) ListAdd(late_updaters_, c, c.late_update_slot_);
  if (!c.started_ && !c.start_queued_) {
    c.start_queued_ = true;
    pending_start_.emplace_back(&c);
  }
  Guarded(c, "OnEnable", [&] { c.OnEnable(); });
}

// Does nothing unless OnEnable was delivered, which keeps the two hooks paired. The component
// leaves the update lists before OnDisable runs, so it gets no further Update even in a pass
// already under way.
void Engine::DeliverDisable(Component& c) {
  if (!c.enable_delivered_) return;
  c.enable_delivered_ = false;
  if (c.update_slot_ >= 0) {
    ListRemove(updaters_, c.update_slot_);
    ++updaters_holes_;
  }
  if (c.late_update_slot_ >= 0) {
    ListRemove(late_updaters_, c.late_update_slot_);
    ++late_updaters_holes_;
  }
  Guarded(c, "OnDisable", [&] { c.OnDisable(); });
}

// The slot remembers the component's index, so removal needs no search; RunUpdates rewrites it
// when it compacts the list.
void Engine::ListAdd(std::vector<Component*>& list, Component& c, int& slot) {
  slot = static_cast<int>(list.size());
  list.push_back(&c);
}

// Leaves a null instead of erasing, because RunUpdates may be walking this list by index and an
// erase would make it skip an entry. The caller counts the hole.
void Engine::ListRemove(std::vector<Component*>& list, int& slot) {
  list[static_cast<size_t>(slot)] = nullptr;
  slot = -1;
}

// Recomputes one object's effective state and descends only if it changed: below an object that
// stays inactive, nothing can change either. The new state is stored before the hooks run, so they
// see it and a hook that flips it back is noticed.
void Engine::PropagateActive(GameObject& go, bool parentActive) {
  bool now = parentActive && go.active_self_ && !go.dormant_;
  if (now == go.active_in_hierarchy_ || go.destroyed()) return;
  go.active_in_hierarchy_ = now;
  // Index walks: hooks may add components or children while we go.
  for (size_t i = 0; i < go.components_.size(); ++i) {
    Component& c = *go.components_[i];
    if (now) {
      if (!go.active_in_hierarchy_) break;  // a hook deactivated the object again
      if (!c.awoken_) {
        c.awoken_ = true;
        Guarded(c, "Awake", [&] { c.Awake(); });
      }
      // Awake may have removed the component or shifted the list, so its place is checked before
      // it is enabled.
      if (i < go.components_.size() && go.components_[i].get() == &c && c.enabled_ && go.active_in_hierarchy_)
        DeliverEnable(c);
    } else {
      if (go.active_in_hierarchy_) break;
      DeliverDisable(c);
      // Advances for each Behaviour on the object, also for a disabled one, where DeliverDisable
      // returned early.
      if (auto* b = dynamic_cast<Behaviour*>(&c)) ++b->routine_epoch_;
    }
  }
  // A copy, since hooks may reparent children during the walk. Those that left are skipped, and
  // the rest receive the object's current state, which a hook may have changed since the call
  // began.
  std::vector<Transform*> children = go.transform_->children_;
  for (Transform* child : children) {
    if (child->parent_ != go.transform_) continue;  // moved away by a hook
    PropagateActive(*child->gameObject(), go.active_in_hierarchy_);
  }
}

// Ends dormancy for the whole subtree before any hook runs. The stored state is reset to inactive
// so that PropagateActive sees a change and delivers the Awake and OnEnable calls held back so
// far.
void Engine::Activate(GameObject& root) {
  std::vector<GameObject*> subtree;
  CollectSubtree(root, subtree);
  for (GameObject* go : subtree) {
    go->dormant_ = false;
    go->active_in_hierarchy_ = false;
  }
  Transform* parent = root.transform_->parent_;
  PropagateActive(root, parent ? parent->gameObject()->activeInHierarchy() : true);
}

// Only queues; EndOfFrame does the work. An object queued twice is harmless, as its second Ref
// reads null by then.
void Engine::Destroy(Object* object) {
  if (object == nullptr || object->destroyed()) return;
  if (auto* c = dynamic_cast<Component*>(object)) {
    if (c->destroy_queued_) return;
    c->destroy_queued_ = true;
  }
  pending_destroy_.emplace_back(object);
}

void Engine::DestroyImmediate(Object* object) {
  if (object == nullptr || object->destroyed()) return;
  if (auto* go = dynamic_cast<GameObject*>(object)) {
    // A hook that destroys an object already being destroyed must not start over.
    if (!go->destroying_) DestroyObjectNow(*go);
  } else if (auto* c = dynamic_cast<Component*>(object)) {
    if (dynamic_cast<Transform*>(c) != nullptr) {
      Debug::LogError("a Transform cannot be destroyed; destroy its object instead");
      return;
    }
    DestroyComponentNow(*c);
  } else {
    object->Invalidate();  // an asset: its owner frees the memory
    ++assets_destroyed_;
  }
}

// Every OnDisable in the subtree runs before the first OnDestroy, while the hierarchy is still
// whole. Components are held as Refs because a hook may destroy some of them on its own; those
// then read null and are passed over.
void Engine::DestroyObjectNow(GameObject& root) {
  std::vector<GameObject*> subtree;
  CollectSubtree(root, subtree);
  for (GameObject* go : subtree) go->destroying_ = true;
  std::vector<Ref<Component>> comps;
  for (GameObject* go : subtree)
    for (auto& c : go->components_) comps.emplace_back(c.get());
  for (auto& r : comps)
    if (Component* c = r.get()) DeliverDisable(*c);
  for (auto& r : comps) {
    Component* c = r.get();
    if (c != nullptr && c->awoken_) {
      // Cleared first, so OnDestroy cannot run a second time through a nested destroy.
      c->awoken_ = false;
      Guarded(*c, "OnDestroy", [&] { c->OnDestroy(); });
    }
  }
  // Take the subtree out of the hierarchy and out of the engine.
  if (Transform* p = root.transform_->parent_) {
    std::erase(p->children_, root.transform_);
    root.transform_->parent_ = nullptr;
    if (!p->gameObject()->destroying_) p->NotifyChildrenChanged();
  } else {
    RemoveRoot(&root);
  }
  subtree.clear();
  CollectSubtree(root, subtree);  // hooks may have added children
  for (GameObject* go : subtree) {
    for (auto& c : go->components_) {
      if (c->update_slot_ >= 0) ListRemove(updaters_, c->update_slot_), ++updaters_holes_;
      if (c->late_update_slot_ >= 0) ListRemove(late_updaters_, c->late_update_slot_), ++late_updaters_holes_;
      c->Invalidate();
    }
    go->Invalidate();
    auto& slot = objects_[static_cast<size_t>(go->slot_)];
    free_slots_.push_back(go->slot_);
    // Ownership moves to the graveyard and the memory lives until the end of the frame, so callers
    // further up the stack may still hold pointers to it.
    graveyard_.push_back(std::move(slot));
  }
}

void Engine::DestroyComponentNow(Component& c) {
  Ref<Component> keep(&c);
  DeliverDisable(c);
  if (c.awoken_ && keep) {
    c.awoken_ = false;
    Guarded(c, "OnDestroy", [&] { c.OnDestroy(); });
  }
  // A hook destroyed the component itself, so the nested call has done the rest.
  if (!keep) return;
  if (c.update_slot_ >= 0) ListRemove(updaters_, c.update_slot_), ++updaters_holes_;
  if (c.late_update_slot_ >= 0) ListRemove(late_updaters_, c.late_update_slot_), ++late_updaters_holes_;
  c.Invalidate();
  auto& list = c.gameObject()->components_;
  auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &c; });
  if (it != list.end()) {
    graveyard_.push_back(std::move(*it));
    list.erase(it);
  }
}

// --- frame phases ------------------------------------------------------------------------------

void Engine::RunStarts() {
  // Walks by index because a Start may enable further components; their entries are appended and
  // run in this same pass.
  for (size_t i = 0; i < pending_start_.size(); ++i) {
    Component* c = pending_start_[i].get();
    if (c == nullptr) continue;
    // Cleared even when Start is skipped: a component disabled before its turn is queued again by
    // its next DeliverEnable.
    c->start_queued_ = false;
    if (c->started_ || !c->enable_delivered_) continue;
    c->started_ = true;
    Guarded(*c, "Start", [&] { c->Start(); });
  }
  pending_start_.clear();
}

void Engine::RunUpdates(std::vector<Component*>& list, bool late) {
  // The count is fixed up front, so components enabled during the pass wait for the next one.
  const size_t count = list.size();
  for (size_t i = 0; i < count; ++i) {
    Component* c = list[i];
    if (c == nullptr || !c->started_) continue;
    if (late) {
      Guarded(*c, "LateUpdate", [c] { c->LateUpdate(); });
    } else {
      Guarded(*c, "Update", [c] { c->Update(); });
    }
  }
  int& holes = late ? late_updaters_holes_ : updaters_holes_;
  if (holes == 0) return;
  // Closes the gaps in order and renumbers the slots: A, null, B becomes A in slot 0 and B in slot
  // 1.
  size_t keep = 0;
  for (Component* c : list) {
    if (c == nullptr) continue;
    (late ? c->late_update_slot_ : c->update_slot_) = static_cast<int>(keep);
    list[keep++] = c;
  }
  list.resize(keep);
  holes = 0;
}

void Engine::EndOfFrame() {
  scheduler_.RunEndOfFramePhase(frame_);
  // The Ref is copied because an OnDestroy may queue more and reallocate the vector; those
  // additions are handled in this loop too.
  for (size_t i = 0; i < pending_destroy_.size(); ++i) {
    Ref<Object> r = pending_destroy_[i];
    if (Object* o = r.get()) DestroyImmediate(o);
  }
  pending_destroy_.clear();
  // The queue is moved out first, so requests made by hooks while unloading wait for the next
  // frame's end.
  auto unloads = std::move(pending_unloads_);
  pending_unloads_.clear();
  for (auto& u : unloads) {
    UnloadNow(u.handle);
    if (u.op) u.op->Finish();
  }
  auto loads = std::move(pending_loads_);
  pending_loads_.clear();
  size_t next = 0;
  for (; next < loads.size(); ++next) {
    PendingLoad& l = loads[next];
    // With scene_load_frames_ at 3, progress reads 0.3, then 0.6. On the third frame the scene
    // loads, or stays at 0.9 while activation is not allowed.
    l.framesRead = std::min(l.framesRead + 1, scene_load_frames_);
    if (l.framesRead < scene_load_frames_ || !l.op->allowSceneActivation) {
      l.op->SetProgress(0.9f * static_cast<float>(l.framesRead) / static_cast<float>(scene_load_frames_));
      break;
    }
    PerformLoad(l);
  }
  // A load still reading or held back keeps its place ahead of the later ones.
  if (next < loads.size()) pending_loads_.insert(pending_loads_.begin(), loads.begin() + next, loads.end());
  // Comes last, so whatever died in the steps above stayed in memory through all their hooks.
  graveyard_.clear();
}

}  // namespace engine
