#include "engine/core/engine.h"

#include <algorithm>
#include <cassert>
#include <exception>
#include <fstream>
#include <malloc.h>
#include <sstream>

#include "engine/core/log.h"
#include "engine/core/scene_builder.h"
#include "engine/core/template.h"
#include "engine/core/thread.h"

namespace engine {

namespace {

Engine* g_current = nullptr;

// Hooks are user code: an exception in one is logged and the frame goes on.
template <class F>
void Guarded(Component& c, const char* hook, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    Debug::LogException(std::string(hook) + " of \"" + c.name() + "\" failed: " + e.what());
  } catch (...) {
    Debug::LogException(std::string(hook) + " of \"" + c.name() + "\" failed");
  }
}

void CollectSubtree(GameObject& go, std::vector<GameObject*>& out) {
  out.push_back(&go);
  for (Transform* child : go.transform()->children()) CollectSubtree(*child->gameObject(), out);
}

}  // namespace

// --- Scene handle ------------------------------------------------------------------------------

bool Scene::IsValid() const { return Engine::Current().FindScene(handle) != nullptr; }
const std::string& Scene::name() const {
  static const std::string empty;
  auto* s = Engine::Current().FindScene(handle);
  return s ? s->name : empty;
}
int Scene::buildIndex() const {
  auto* s = Engine::Current().FindScene(handle);
  return s ? s->buildIndex : -1;
}
bool Scene::isLoaded() const {
  auto* s = Engine::Current().FindScene(handle);
  return s && s->loaded;
}
int Scene::rootCount() const {
  auto* s = Engine::Current().FindScene(handle);
  return s ? static_cast<int>(s->roots.size()) : 0;
}
std::vector<GameObject*> Scene::GetRootGameObjects() const {
  auto* s = Engine::Current().FindScene(handle);
  return s ? s->roots : std::vector<GameObject*>{};
}

// --- Behaviour ---------------------------------------------------------------------------------

void Behaviour::set_enabled(bool on) {
  if (enabled_ == on || destroyed()) return;
  enabled_ = on;
  GameObject* go = gameObject();
  if (go->dormant_ || !go->activeInHierarchy()) return;
  if (on) {
    go->engine().DeliverEnable(*this);
  } else {
    go->engine().DeliverDisable(*this);
  }
}

bool Behaviour::isActiveAndEnabled() const { return enabled_ && gameObject()->activeInHierarchy(); }

Routine Behaviour::StartCoroutine(Routine routine) {
  return gameObject()->engine().StartRoutine(*this, std::move(routine));
}

// --- Engine ------------------------------------------------------------------------------------

Engine::Engine(EngineOptions options)
    : app_(std::move(options.app)), clock_(std::move(options.clock)), main_thread_id_(CurrentThreadId()) {
  assert(g_current == nullptr && "one engine at a time");
  g_current = this;
  if (!clock_) {
    auto manual = std::make_unique<ManualClock>();
    manual_clock_ = manual.get();
    clock_ = std::move(manual);
  }
  last_real_ = clock_->RealSeconds();
  boot_offset_ms_ = 3'600'000;  // the device has been up for an hour when the game starts
  build_scenes_ = std::move(options.scenes);
}

Engine::~Engine() {
  playing_ = false;
  // Objects first (their OnDestroy may still use modules), then routines, then modules. Hooks
  // may make objects (and scenes) while this runs, so walk by index until nothing is left.
  for (bool destroyedAny = true; destroyedAny;) {
    destroyedAny = false;
    for (size_t i = 0; i < objects_.size(); ++i) {
      GameObject* go = objects_[i].get();
      if (go == nullptr || go->destroying_ || go->transform_->parent_ != nullptr) continue;
      DestroyObjectNow(*go);
      destroyedAny = true;
    }
  }
  scheduler_.Clear();
  graveyard_.clear();
  objects_.clear();
  pumps_.clear();
  pre_renders_.clear();
  while (!module_order_.empty()) {
    modules_.erase(std::find_if(modules_.begin(), modules_.end(),
                                [&](const auto& kv) { return kv.second == module_order_.back(); }));
    module_order_.pop_back();
  }
  g_current = nullptr;
}

Engine& Engine::Current() {
  assert(g_current != nullptr && "no engine");
  return *g_current;
}

Engine* Engine::TryCurrent() { return g_current; }

bool Engine::IsMainThread() const { return CurrentThreadId() == main_thread_id_; }

int32_t Engine::TickCount() const { return TickCountFrom(clock_->RealSeconds(), boot_offset_ms_); }

void Engine::Step(double seconds) {
  assert(manual_clock_ != nullptr && "Step needs the manual clock");
  manual_clock_->Advance(seconds);
  Tick();
}

void Engine::Tick() {
  ++frame_;
  double real = clock_->RealSeconds();
  unscaled_delta_ = std::max(0.0, real - last_real_);
  last_real_ = real;
  unscaled_time_ += unscaled_delta_;
  delta_time_ = unscaled_delta_ * time_scale_;
  time_ += delta_time_;

  RunStarts();
  RunUpdates(updaters_, false);
  scheduler_.RunFramePhase(frame_, time_, real);
  for (size_t i = 0; i < pumps_.size(); ++i) {
    auto pump = pumps_[i].second;  // a pump may add or remove pumps
    pump();
  }
  RunUpdates(late_updaters_, true);
  for (size_t i = 0; i < pre_renders_.size(); ++i) {
    auto work = pre_renders_[i].second;
    work();
  }
  EndOfFrame();
}

int Engine::AddPump(std::function<void()> pump) {
  int id = next_pump_id_++;
  pumps_.emplace_back(id, std::move(pump));
  return id;
}

void Engine::RemovePump(int id) {
  std::erase_if(pumps_, [id](const auto& p) { return p.first == id; });
}

int Engine::AddPreRender(std::function<void()> work) {
  int id = next_pump_id_++;
  pre_renders_.emplace_back(id, std::move(work));
  return id;
}

void Engine::RemovePreRender(int id) {
  std::erase_if(pre_renders_, [id](const auto& p) { return p.first == id; });
}

// --- objects -----------------------------------------------------------------------------------

GameObject* Engine::CreateGameObject(std::string name, Transform* parent) {
  if (active_scene_ == 0 || FindScene(active_scene_) == nullptr) active_scene_ = NewScene("Untitled", -1).handle;
  return NewObject(std::move(name), parent, active_scene_, false);
}

GameObject* Engine::NewObject(std::string name, Transform* parent, int sceneHandle, bool dormant) {
  std::unique_ptr<GameObject> owned(new GameObject(*this, std::move(name)));
  GameObject* go = owned.get();
  if (!free_slots_.empty()) {
    go->slot_ = free_slots_.back();
    free_slots_.pop_back();
    objects_[static_cast<size_t>(go->slot_)] = std::move(owned);
  } else {
    go->slot_ = static_cast<int>(objects_.size());
    objects_.push_back(std::move(owned));
  }
  go->dormant_ = dormant || (parent != nullptr && parent->gameObject()->dormant_);
  auto transform = std::unique_ptr<Transform>(new Transform());
  go->transform_ = transform.get();
  transform->game_object_ = go;
  transform->set_name(go->name());
  go->components_.push_back(std::move(transform));
  if (parent != nullptr) {
    go->transform_->parent_ = parent;
    parent->children_.push_back(go->transform_);
    go->scene_handle_ = parent->gameObject()->scene_handle_;
    go->active_in_hierarchy_ = !go->dormant_ && parent->gameObject()->activeInHierarchy();
    if (!go->dormant_) parent->NotifyChildrenChanged();
  } else {
    AddRoot(go, sceneHandle);
    go->active_in_hierarchy_ = !go->dormant_;
  }
  return go;
}

void Engine::Attached(Component& c) {
  c.set_name(c.gameObject()->name());
  GameObject& go = *c.gameObject();
  if (go.dormant_ || !go.activeInHierarchy()) return;
  c.awoken_ = true;
  Guarded(c, "Awake", [&] { c.Awake(); });
  if (!c.destroyed() && c.enabled_ && go.activeInHierarchy()) DeliverEnable(c);
}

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

void Engine::ListAdd(std::vector<Component*>& list, Component& c, int& slot) {
  slot = static_cast<int>(list.size());
  list.push_back(&c);
}

void Engine::ListRemove(std::vector<Component*>& list, int& slot) {
  list[static_cast<size_t>(slot)] = nullptr;
  slot = -1;
}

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
      if (i < go.components_.size() && go.components_[i].get() == &c && c.enabled_ && go.active_in_hierarchy_)
        DeliverEnable(c);
    } else {
      if (go.active_in_hierarchy_) break;
      DeliverDisable(c);
      if (auto* b = dynamic_cast<Behaviour*>(&c)) ++b->routine_epoch_;
    }
  }
  std::vector<Transform*> children = go.transform_->children_;
  for (Transform* child : children) {
    if (child->parent_ != go.transform_) continue;  // moved away by a hook
    PropagateActive(*child->gameObject(), go.active_in_hierarchy_);
  }
}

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

void Engine::DontDestroyOnLoad(GameObject* object) {
  if (object == nullptr || object->destroyed()) return;
  if (object->transform_->parent_ != nullptr) {
    Debug::LogWarning("only root objects can be kept across scene loads: \"" + object->name() + "\"");
    return;
  }
  if (keep_scene_ == 0) keep_scene_ = NewScene("DontDestroyOnLoad", -1).handle;
  if (object->scene_handle_ == keep_scene_) return;
  RemoveRoot(object);
  AddRoot(object, keep_scene_);
  std::vector<GameObject*> subtree;
  CollectSubtree(*object, subtree);
  for (GameObject* go : subtree) go->scene_handle_ = keep_scene_;
}

GameObject* Engine::Instantiate(const Template& templ, Transform* parent) {
  if (active_scene_ == 0 || FindScene(active_scene_) == nullptr) active_scene_ = NewScene("Untitled", -1).handle;
  SceneBuilder builder(*this);
  GameObject* root = builder.Build(templ.root(), parent, parent ? parent->gameObject()->scene_handle_ : active_scene_);
  if (root == nullptr) return nullptr;
  root->set_name(templ.name() + "(Clone)");
  builder.Finish();
  return root->destroyed() ? nullptr : root;
}

GameObject* Engine::FindWithTag(std::string_view tag) const {
  for (const auto& go : objects_)
    if (go && !go->destroyed() && !go->dormant_ && go->activeInHierarchy() && go->CompareTag(tag)) return go.get();
  return nullptr;
}

GameObject* Engine::FindByName(std::string_view name) const {
  for (const auto& go : objects_)
    if (go && !go->destroyed() && !go->dormant_ && go->activeInHierarchy() && go->name() == name) return go.get();
  return nullptr;
}

// --- frame phases ------------------------------------------------------------------------------

void Engine::RunStarts() {
  for (size_t i = 0; i < pending_start_.size(); ++i) {
    Component* c = pending_start_[i].get();
    if (c == nullptr) continue;
    c->start_queued_ = false;
    if (c->started_ || !c->enable_delivered_) continue;
    c->started_ = true;
    Guarded(*c, "Start", [&] { c->Start(); });
  }
  pending_start_.clear();
}

void Engine::RunUpdates(std::vector<Component*>& list, bool late) {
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
  for (size_t i = 0; i < pending_destroy_.size(); ++i) {
    Ref<Object> r = pending_destroy_[i];
    if (Object* o = r.get()) DestroyImmediate(o);
  }
  pending_destroy_.clear();
  auto unloads = std::move(pending_unloads_);
  pending_unloads_.clear();
  for (auto& u : unloads) {
    UnloadNow(u.handle);
    if (u.op) u.op->Finish();
  }
  auto loads = std::move(pending_loads_);
  pending_loads_.clear();
  for (auto& l : loads) PerformLoad(l);
  graveyard_.clear();
}

// --- application events ------------------------------------------------------------------------

template <class F>
void Engine::ForEachComponent(F&& f) {
  std::vector<Ref<Component>> all;
  for (auto& go : objects_)
    if (go && !go->destroyed() && !go->dormant_)
      for (auto& c : go->components_) all.emplace_back(c.get());
  for (auto& r : all)
    if (Component* c = r.get()) f(*c);
}

void Engine::ForEachComponentOf(GameObject& go, const std::function<void(Component&)>& f) {
  std::vector<Ref<Component>> all;
  for (auto& c : go.components_) all.emplace_back(c.get());
  for (auto& r : all)
    if (Component* c = r.get(); c && c->enabled_) f(*c);
}

void Engine::SetApplicationFocus(bool focus) {
  ForEachComponent([focus](Component& c) { Guarded(c, "OnApplicationFocus", [&] { c.OnApplicationFocus(focus); }); });
}

void Engine::SetApplicationPause(bool pause) {
  ForEachComponent([pause](Component& c) { Guarded(c, "OnApplicationPause", [&] { c.OnApplicationPause(pause); }); });
}

void Engine::Quit() {
  if (!playing_) return;
  ForEachComponent([](Component& c) { Guarded(c, "OnApplicationQuit", [&] { c.OnApplicationQuit(); }); });
  playing_ = false;
}

int Engine::AddLowMemoryListener(std::function<void()> listener) {
  int id = next_low_memory_id_++;
  low_memory_listeners_.emplace_back(id, std::move(listener));
  return id;
}

void Engine::RemoveLowMemoryListener(int id) {
  std::erase_if(low_memory_listeners_, [id](const auto& l) { return l.first == id; });
}

void Engine::RaiseLowMemory() {
  auto listeners = low_memory_listeners_;  // a listener may add or remove listeners
  for (auto& [id, listener] : listeners) {
    try {
      listener();
    } catch (const std::exception& e) {
      Debug::LogException(std::string("a low-memory listener failed: ") + e.what());
    }
  }
}

int64_t Engine::totalAllocatedMemory() const {
  if (memory_pinned_) return pinned_allocated_;
  const struct mallinfo2 info = mallinfo2();
  return static_cast<int64_t>(info.uordblks + info.hblkhd);
}

int64_t Engine::totalUnusedReservedMemory() const {
  if (memory_pinned_) return pinned_unused_;
  return static_cast<int64_t>(mallinfo2().fordblks);
}

void Engine::SetMemoryCounters(int64_t allocated, int64_t unusedReserved) {
  memory_pinned_ = true;
  pinned_allocated_ = allocated;
  pinned_unused_ = unusedReserved;
}

void Engine::RaiseBecameVisible(GameObject& target, bool visible) {
  ForEachComponentOf(target, [visible](Component& c) {
    Guarded(c, "visibility", [&] { visible ? c.OnBecameVisible() : c.OnBecameInvisible(); });
  });
}

void Engine::RaiseCollision(GameObject& target, const Collision& col, bool enter) {
  ForEachComponentOf(target, [&](Component& c) {
    Guarded(c, "collision", [&] { enter ? c.OnCollisionEnter(col) : c.OnCollisionExit(col); });
  });
}

void Engine::RaiseCollision2D(GameObject& target, const Collision2D& col, bool enter) {
  ForEachComponentOf(target, [&](Component& c) {
    Guarded(c, "collision", [&] { enter ? c.OnCollisionEnter2D(col) : c.OnCollisionExit2D(col); });
  });
}

void Engine::RaiseTrigger(GameObject& target, Collider& other, bool enter) {
  ForEachComponentOf(target, [&](Component& c) {
    Guarded(c, "trigger", [&] { enter ? c.OnTriggerEnter(other) : c.OnTriggerExit(other); });
  });
}

void Engine::RaiseTrigger2D(GameObject& target, Collider2D& other, bool enter) {
  ForEachComponentOf(target, [&](Component& c) {
    Guarded(c, "trigger", [&] { enter ? c.OnTriggerEnter2D(other) : c.OnTriggerExit2D(other); });
  });
}

// --- scenes ------------------------------------------------------------------------------------

Engine::SceneData* Engine::FindScene(int handle) {
  for (auto& s : scenes_)
    if (s.handle == handle) return &s;
  return nullptr;
}

const Engine::SceneData* Engine::FindScene(int handle) const {
  for (const auto& s : scenes_)
    if (s.handle == handle) return &s;
  return nullptr;
}

Engine::SceneData& Engine::NewScene(std::string name, int buildIndex) {
  scenes_.push_back(SceneData{next_scene_handle_++, std::move(name), buildIndex, true, {}});
  return scenes_.back();
}

void Engine::AddRoot(GameObject* go, int sceneHandle) {
  go->scene_handle_ = sceneHandle;
  if (auto* s = FindScene(sceneHandle)) s->roots.push_back(go);
}

void Engine::RemoveRoot(GameObject* go) {
  if (auto* s = FindScene(go->scene_handle_)) std::erase(s->roots, go);
}

int Engine::BuildIndexOf(std::string_view name) const {
  for (size_t i = 0; i < build_scenes_.size(); ++i)
    if (build_scenes_[i].name == name) return static_cast<int>(i);
  return -1;
}

void Engine::LoadScene(std::string_view name, LoadSceneMode mode) { LoadSceneAsync(name, mode); }
void Engine::LoadScene(int buildIndex, LoadSceneMode mode) { LoadSceneAsync(buildIndex, mode); }

std::shared_ptr<AsyncOperation> Engine::LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
  int index = BuildIndexOf(name);
  if (index < 0) {
    Debug::LogError("scene \"" + std::string(name) + "\" is not in the build's scene list");
    return nullptr;
  }
  return LoadSceneAsync(index, mode);
}

std::shared_ptr<AsyncOperation> Engine::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
  if (buildIndex < 0 || buildIndex >= static_cast<int>(build_scenes_.size())) {
    Debug::LogError("scene index " + std::to_string(buildIndex) + " is not in the build's scene list");
    return nullptr;
  }
  auto op = std::make_shared<AsyncOperation>();
  pending_loads_.push_back({buildIndex, mode, op});
  return op;
}

std::shared_ptr<AsyncOperation> Engine::UnloadSceneAsync(Scene scene) {
  auto* s = FindScene(scene.handle);
  if (s == nullptr || !s->loaded || scene.handle == keep_scene_) return nullptr;
  for (auto& u : pending_unloads_)
    if (u.handle == scene.handle) return u.op;
  auto op = std::make_shared<AsyncOperation>();
  pending_unloads_.push_back({scene.handle, op});
  return op;
}

std::shared_ptr<AsyncOperation> Engine::UnloadSceneAsync(std::string_view name) {
  return UnloadSceneAsync(GetSceneByName(name));
}

std::vector<Scene> Engine::loadedScenes() const {
  std::vector<Scene> out;
  for (const auto& s : scenes_)
    if (s.loaded && s.handle != keep_scene_) out.push_back(Scene{s.handle});
  return out;
}

Scene Engine::GetSceneByName(std::string_view name) const {
  for (const auto& s : scenes_)
    if (s.loaded && s.handle != keep_scene_ && s.name == name) return Scene{s.handle};
  return Scene{};
}

bool Engine::SetActiveScene(Scene scene) {
  auto* s = FindScene(scene.handle);
  if (s == nullptr || scene.handle == keep_scene_) return false;
  active_scene_ = scene.handle;
  return true;
}

void Engine::UnloadNow(int handle) {
  auto* s = FindScene(handle);
  if (s == nullptr) return;
  auto roots = s->roots;
  for (GameObject* go : roots)
    if (!go->destroyed() && !go->destroying_) DestroyObjectNow(*go);
  std::erase_if(scenes_, [handle](const SceneData& d) { return d.handle == handle; });
  if (active_scene_ == handle) {
    auto loaded = loadedScenes();
    active_scene_ = loaded.empty() ? 0 : loaded.front().handle;
  }
}

void Engine::PerformLoad(const PendingLoad& load) {
  const BuildScene& entry = build_scenes_[static_cast<size_t>(load.buildIndex)];
  std::ifstream in(entry.path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  if (!in) {
    Debug::LogError("cannot read scene \"" + entry.name + "\" from " + entry.path);
  } else {
    LoadDocument(entry.name, load.buildIndex, text.str(), load.mode);
  }
  if (load.op) load.op->Finish();
}

Scene Engine::LoadSceneFromJson(const std::string& name, const std::string& jsonText, LoadSceneMode mode) {
  return LoadDocument(name, -1, jsonText, mode);
}

Scene Engine::LoadDocument(const std::string& name, int buildIndex, const std::string& jsonText, LoadSceneMode mode) {
  nlohmann::json doc = nlohmann::json::parse(jsonText, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    Debug::LogError("scene \"" + name + "\" is not a valid scene document");
    return Scene{};
  }
  if (mode == LoadSceneMode::Single) {
    for (const Scene& s : loadedScenes()) UnloadNow(s.handle);
  }
  int handle = NewScene(name, buildIndex).handle;
  if (mode == LoadSceneMode::Single || active_scene_ == 0) active_scene_ = handle;
  SceneBuilder builder(*this);
  if (doc.contains("objects") && doc["objects"].is_array())
    for (const auto& obj : doc["objects"]) builder.Build(obj, nullptr, handle);
  builder.Finish();
  return Scene{handle};
}

}  // namespace engine
