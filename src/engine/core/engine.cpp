/*
 * Drives the frame loop and owns the game objects, the callbacks and the modules. A constructed
 * engine registers itself as the current one, and its destructor takes everything down in
 * dependency order. Tick updates the times first and then runs the phases of a frame in a fixed
 * order; Step advances the manual clock before it. New objects go into a slot table that reuses
 * freed places and are linked either under a parent or into a scene's roots. Switching a Behaviour
 * on or off also ends up here, as the engine delivers its hooks.
 */
#include "engine/core/engine.h"

#include <algorithm>
#include <atomic>
#include <cassert>

#include "engine/core/detail/engine_hooks.h"
#include "engine/core/log.h"
#include "engine/core/scene_builder.h"
#include "engine/core/template.h"
#include "engine/core/thread.h"

namespace engine {

using detail::CollectSubtree;

namespace {

// Set by the constructor and cleared at the very end of the destructor, so hooks and modules torn
// down there can still reach the engine.
Engine* g_current = nullptr;

}  // namespace

// --- Behaviour ---------------------------------------------------------------------------------

void Behaviour::set_enabled(bool on) {
  // Setting the same value again delivers no second hook.
  if (enabled_ == on || destroyed()) return;
  enabled_ = on;
  GameObject* go = gameObject();
  // On a dormant or inactive object the new flag is just stored; no hook is delivered from here.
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
  // Without this start value the first Tick would count the clock's whole reading as its delta.
  last_real_ = clock_->RealSeconds();
  boot_offset_ms_ = 3'600'000;  // the device has been up for an hour when the game starts
  build_scenes_ = std::move(options.scenes);
}

Engine::~Engine() {
  playing_ = false;
  // Objects first (their OnDestroy may still use modules), then routines, then modules. Hooks
  // may make objects (and scenes) while this runs, so walk by index until nothing is left.
  for (bool destroyedAny = true; destroyedAny;) {
    // A hook can create an object in a slot the index has already passed, so passes repeat until
    // one destroys nothing.
    destroyedAny = false;
    for (size_t i = 0; i < objects_.size(); ++i) {
      GameObject* go = objects_[i].get();
      // Starts from roots; an object with a parent is skipped here.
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
  frame_starts_.clear();
  // Takes modules from the back of `module_order_`, clearing each slot before its module is
  // released, so the slot table holds no pointer to a dead module.
  while (!module_order_.empty()) {
    module_slots_[module_order_.back().first] = nullptr;
    module_order_.pop_back();
  }
  g_current = nullptr;
}

size_t Engine::NextModuleId() {
  // The counter is shared by the whole process, not held per engine, and atomic, so no two calls
  // get the same id.
  static std::atomic<size_t> next{0};
  return next++;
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

// Order of a frame: times, frame-start work, Start hooks, updates, routines, pumps, late updates,
// pre-render work, end of frame. Each phase sees what the earlier ones changed, so moving one
// alters what user code observes.
void Engine::Tick() {
  ++frame_;
  double real = clock_->RealSeconds();
  // Clamped so that time never runs backwards, even if the clock does.
  unscaled_delta_ = std::max(0.0, real - last_real_);
  last_real_ = real;
  unscaled_time_ += unscaled_delta_;
  // A real step of 0.02 s at scale 0.5 gives a delta of 0.01 s; the unscaled times ignore the
  // scale.
  delta_time_ = unscaled_delta_ * time_scale_;
  time_ += delta_time_;

  for (size_t i = 0; i < frame_starts_.size(); ++i) {
    // Runs a copy, because the work may add or remove entries and so move or destroy the stored
    // function. The size is read again each round, so work added meanwhile runs in this same
    // frame.
    auto work = frame_starts_[i].second;
    work();
  }
  RunStarts();
  RunUpdates(updaters_, false);
  // Routines get both the scaled time and the real time.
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
  // Pumps, pre-render work and frame-start work draw ids from one counter, so an id is unique
  // across the three lists but must go to the remove method of its own list.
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

int Engine::AddFrameStart(std::function<void()> work) {
  int id = next_pump_id_++;
  frame_starts_.emplace_back(id, std::move(work));
  return id;
}

void Engine::RemoveFrameStart(int id) {
  std::erase_if(frame_starts_, [id](const auto& p) { return p.first == id; });
}

// --- objects -----------------------------------------------------------------------------------

GameObject* Engine::CreateGameObject(std::string name, Transform* parent) {
  // Makes an untitled scene when there is no active one or its handle no longer resolves, so the
  // new object has a scene to belong to.
  if (active_scene_ == 0 || FindScene(active_scene_) == nullptr) active_scene_ = NewScene("Untitled", -1).handle;
  return NewObject(std::move(name), parent, active_scene_, false);
}

GameObject* Engine::NewObject(std::string name, Transform* parent, int sceneHandle, bool dormant) {
  std::unique_ptr<GameObject> owned(new GameObject(*this, std::move(name)));
  GameObject* go = owned.get();
  // Reusing freed slots keeps the table small, but means that slot order is not creation order.
  if (!free_slots_.empty()) {
    go->slot_ = free_slots_.back();
    free_slots_.pop_back();
    objects_[static_cast<size_t>(go->slot_)] = std::move(owned);
  } else {
    go->slot_ = static_cast<int>(objects_.size());
    objects_.push_back(std::move(owned));
  }
  // Dormancy is inherited: a child made under a dormant parent is dormant whatever the caller
  // passed.
  go->dormant_ = dormant || (parent != nullptr && parent->gameObject()->dormant_);
  auto transform = std::unique_ptr<Transform>(new Transform());
  go->transform_ = transform.get();
  transform->game_object_ = go;
  transform->set_name(go->name());
  // The Transform goes in before anything else, so it is the first component.
  go->components_.push_back(std::move(transform));
  if (parent != nullptr) {
    go->transform_->parent_ = parent;
    parent->children_.push_back(go->transform_);
    // A child takes its parent's scene; `sceneHandle` matters for roots alone.
    go->scene_handle_ = parent->gameObject()->scene_handle_;
    // Active only if not dormant and the parent is active in the hierarchy.
    go->active_in_hierarchy_ = !go->dormant_ && parent->gameObject()->activeInHierarchy();
    if (!go->dormant_) parent->NotifyChildrenChanged();
  } else {
    AddRoot(go, sceneHandle);
    go->active_in_hierarchy_ = !go->dormant_;
  }
  return go;
}

void Engine::DontDestroyOnLoad(GameObject* object) {
  if (object == nullptr || object->destroyed()) return;
  if (object->transform_->parent_ != nullptr) {
    Debug::LogWarning("only root objects can be kept across scene loads: \"" + object->name() + "\"");
    return;
  }
  // The keep scene is made on first use and shared by later calls.
  if (keep_scene_ == 0) keep_scene_ = NewScene("DontDestroyOnLoad", -1).handle;
  if (object->scene_handle_ == keep_scene_) return;
  RemoveRoot(object);
  AddRoot(object, keep_scene_);
  // Each object stores its own scene handle, so moving the root means rewriting the handles of its
  // whole subtree.
  std::vector<GameObject*> subtree;
  CollectSubtree(*object, subtree);
  for (GameObject* go : subtree) go->scene_handle_ = keep_scene_;
}

GameObject* Engine::Instantiate(const Template& templ, Transform* parent) {
  if (active_scene_ == 0 || FindScene(active_scene_) == nullptr) active_scene_ = NewScene("Untitled", -1).handle;
  SceneBuilder builder(*this);
  GameObject* root = builder.Build(templ.root(), parent, parent ? parent->gameObject()->scene_handle_ : active_scene_);
  if (root == nullptr) return nullptr;
  // The clone gets its name between Build and Finish, so whatever Finish runs already sees it.
  root->set_name(templ.name() + "(Clone)");
  builder.Finish();
  // The root may have been destroyed by the time Finish returns; callers then get null.
  return root->destroyed() ? nullptr : root;
}

// Linear search in slot order. Empty slots and destroyed, dormant or inactive objects are passed
// over, and with several matches the lowest slot wins, which need not be the oldest object.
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

}  // namespace engine
