/*
 * Rebuilds queued canvas elements in each pre-render pass, layouts first and graphics second.
 * Registering stores the element's queue index in one of its two slot fields, so a second mark is
 * seen at once and removal needs no search. PerformUpdate drains the two queues with the added
 * work run before and between them, and raises a flag around each drain that makes Register refuse
 * that queue. Unregistering stays possible during a drain, because it blanks the entry and leaves
 * the others where they are.
 */
#include "engine/ui/canvas/canvas_update_registry.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine {

namespace {

// Counts the transforms from `t` up to the root: null gives 0, a root 1, its child 2.
int DepthOf(const Transform* t) {
  int depth = 0;
  for (; t != nullptr; t = t->parent()) ++depth;
  return depth;
}

template <class List>
void RunAll(const List& list) {
  // The size is read again on each pass, so work appended by running work is still run in this
  // pass. Iterators would not survive the list growing.
  for (size_t i = 0; i < list.size(); ++i) {
    // The copy keeps the callable alive even if it removes its own entry.
    auto work = list[i].second;  // work may add or remove work
    work();
  }
}

}  // namespace

// The hook captures a raw `this`, so the destructor has to take it out again.
CanvasUpdateRegistry::CanvasUpdateRegistry(Engine& engine)
    : engine_(engine), pre_render_id_(engine.AddPreRender([this] { PerformUpdate(); })) {}

CanvasUpdateRegistry::~CanvasUpdateRegistry() { engine_.RemovePreRender(pre_render_id_); }

CanvasUpdateRegistry& CanvasUpdateRegistry::instance() { return Engine::Current().Module<CanvasUpdateRegistry>(); }

bool CanvasUpdateRegistry::Register(Queue& queue, int ICanvasElement::*slot, ICanvasElement* element, bool rebuilding,
                                    bool log, const char* what) {
  if (element == nullptr) return false;
  // Besides stopping endless rebuilds, the refusal keeps push_back from reallocating the vector
  // while RunQueue walks it. The flags are separate, so a graphic marked during layout is accepted
  // and rebuilt in the same update.
  if (rebuilding) {
    if (log) {
      Debug::LogError(std::string("A canvas element asked for a ") + what + " rebuild while " + what +
                      "s were being rebuilt; the request is refused");
    }
    return false;
  }
  if (element->*slot >= 0) return false;
  element->*slot = static_cast<int>(queue.items.size());
  queue.items.push_back(element);
  return true;
}

void CanvasUpdateRegistry::Unlink(Queue& queue, int ICanvasElement::*slot, ICanvasElement* element) {
  const int at = element->*slot;
  if (at < 0) return;
  // Blanked, not erased: taking b out of [a, b, c] leaves [a, null, c], and c's slot 2 still
  // points at c.
  queue.items[static_cast<size_t>(at)] = nullptr;
  ++queue.holes;
  element->*slot = -1;
}

bool CanvasUpdateRegistry::RegisterCanvasElementForLayoutRebuild(ICanvasElement* element) {
  auto& r = instance();
  return r.Register(r.layout_, &ICanvasElement::layout_slot_, element, r.rebuilding_layout_, true, "layout");
}

bool CanvasUpdateRegistry::TryRegisterCanvasElementForLayoutRebuild(ICanvasElement* element) {
  auto& r = instance();
  return r.Register(r.layout_, &ICanvasElement::layout_slot_, element, r.rebuilding_layout_, false, "layout");
}

bool CanvasUpdateRegistry::RegisterCanvasElementForGraphicRebuild(ICanvasElement* element) {
  auto& r = instance();
  return r.Register(r.graphic_, &ICanvasElement::graphic_slot_, element, r.rebuilding_graphics_, true, "graphic");
}

bool CanvasUpdateRegistry::TryRegisterCanvasElementForGraphicRebuild(ICanvasElement* element) {
  auto& r = instance();
  return r.Register(r.graphic_, &ICanvasElement::graphic_slot_, element, r.rebuilding_graphics_, false, "graphic");
}

void CanvasUpdateRegistry::UnRegisterCanvasElementForRebuild(ICanvasElement* element) {
  // Does nothing when there is no current engine, so an element can unregister during teardown.
  Engine* e = Engine::TryCurrent();
  if (element == nullptr || e == nullptr) return;
  auto& r = e->Module<CanvasUpdateRegistry>();
  Unlink(r.layout_, &ICanvasElement::layout_slot_, element);
  Unlink(r.graphic_, &ICanvasElement::graphic_slot_, element);
}

bool CanvasUpdateRegistry::IsRebuildingLayout() { return instance().rebuilding_layout_; }
bool CanvasUpdateRegistry::IsRebuildingGraphics() { return instance().rebuilding_graphics_; }

void CanvasUpdateRegistry::RunQueue(Queue& queue, int ICanvasElement::*slot, CanvasUpdate first, CanvasUpdate last,
                                    bool layout) {
  if (queue.items.empty()) return;
  // The holes go first, because the depth comparison below dereferences every entry.
  std::erase(queue.items, nullptr);
  queue.holes = 0;
  if (layout) {
    // Parents lay out before their children: a child's size may follow its parent's.
    std::stable_sort(queue.items.begin(), queue.items.end(), [](ICanvasElement* a, ICanvasElement* b) {
      return DepthOf(a->transform()) < DepthOf(b->transform());
    });
  }
  // Erasing and sorting moved the entries, so the slots are rewritten before any Rebuild can
  // unregister an element through them.
  for (size_t i = 0; i < queue.items.size(); ++i) queue.items[i]->*slot = static_cast<int>(i);
  // The phase is the outer loop, so the whole queue goes through Prelayout before the first
  // element gets Layout.
  for (int phase = static_cast<int>(first); phase <= static_cast<int>(last); ++phase) {
    for (ICanvasElement* element : queue.items) {
      // An earlier Rebuild may have unregistered this element (null) or destroyed it.
      if (element == nullptr || element->IsDestroyed()) continue;
      // A std::exception from one element is logged and the rest of the queue still runs.
      try {
        element->Rebuild(static_cast<CanvasUpdate>(phase));
      } catch (const std::exception& e) {
        Debug::LogException(std::string("a canvas rebuild failed: ") + e.what());
      }
    }
  }
  for (ICanvasElement* element : queue.items) {
    if (element == nullptr) continue;
    // Cleared before the callback, so unregistering inside it finds nothing to unlink in this
    // queue.
    element->*slot = -1;
    if (layout) {
      element->LayoutComplete();
    } else {
      element->GraphicUpdateComplete();
    }
  }
  queue.items.clear();
  queue.holes = 0;
}

void CanvasUpdateRegistry::PerformUpdate() {
  RunAll(before_layout_);
  rebuilding_layout_ = true;
  RunQueue(layout_, &ICanvasElement::layout_slot_, CanvasUpdate::Prelayout, CanvasUpdate::PostLayout, true);
  rebuilding_layout_ = false;
  // Runs with both flags down: graphics marked here are rebuilt just below, layouts marked here
  // wait for the next update.
  RunAll(after_layout_);
  rebuilding_graphics_ = true;
  RunQueue(graphic_, &ICanvasElement::graphic_slot_, CanvasUpdate::PreRender, CanvasUpdate::LatePreRender, false);
  rebuilding_graphics_ = false;
}

// Both lists draw ids from one counter, so Remove can search both with the same id.
int CanvasUpdateRegistry::AddBeforeLayout(std::function<void()> work) {
  before_layout_.emplace_back(next_id_, std::move(work));
  return next_id_++;
}

int CanvasUpdateRegistry::AddAfterLayout(std::function<void()> work) {
  after_layout_.emplace_back(next_id_, std::move(work));
  return next_id_++;
}

void CanvasUpdateRegistry::Remove(int id) {
  std::erase_if(before_layout_, [id](const auto& w) { return w.first == id; });
  std::erase_if(after_layout_, [id](const auto& w) { return w.first == id; });
}

}  // namespace engine
