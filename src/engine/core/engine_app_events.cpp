// The Engine's application events: focus, pause and quit to every component, low-memory
// listeners and memory counters, and the renderer and physics events that tests raise.
#include "engine/core/engine.h"

#include <malloc.h>

#include "engine/core/detail/engine_hooks.h"

namespace engine {

using detail::Guarded;

// --- application events ------------------------------------------------------------------------

template <class F>
void Engine::ForEachComponent(F&& f) {
  // The components are collected as weak Refs before any callback runs, because a callback may
  // create or destroy objects and so change objects_ or components_ under the loop. One destroyed
  // by an earlier callback reads null and is skipped; one added meanwhile misses this event.
  std::vector<Ref<Component>> all;
  // Null slots, destroyed objects and dormant trees are left out. Neither the enabled flag nor the
  // active state is tested, so disabled components get focus, pause and quit too.
  for (auto& go : objects_)
    if (go && !go->destroyed() && !go->dormant_)
      for (auto& c : go->components_) all.emplace_back(c.get());
  for (auto& r : all)
    if (Component* c = r.get()) f(*c);
}

void Engine::ForEachComponentOf(GameObject& go, const std::function<void(Component&)>& f) {
  std::vector<Ref<Component>> all;
  for (auto& c : go.components_) all.emplace_back(c.get());
  // enabled_ is read just before each call, so a component that an earlier one switched off during
  // the same event no longer receives it.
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
  // Cleared only after the delivery, so isPlaying() still reads true inside OnApplicationQuit.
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
  // Because the copy is walked, a listener removed during the raise still runs this time, and an
  // added one waits for the next.
  auto listeners = low_memory_listeners_;  // a listener may add or remove listeners
  for (auto& [id, listener] : listeners) {
    // Caught per listener, so one that fails does not keep the rest from running.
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
  // glibc counts large blocks that it maps directly in hblkhd and not in uordblks, so both are
  // needed: 3 MB and 5 MB give 8 MB.
  return static_cast<int64_t>(info.uordblks + info.hblkhd);
}

int64_t Engine::totalUnusedReservedMemory() const {
  if (memory_pinned_) return pinned_unused_;
  return static_cast<int64_t>(mallinfo2().fordblks);
}

// Pins both counters together; from then on neither getter asks the allocator.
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

// Reaches the enabled components of the target itself, not those of its parent or children.
// Delivery ends before this returns, so the lambdas can hold the collision by reference.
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

}  // namespace engine
