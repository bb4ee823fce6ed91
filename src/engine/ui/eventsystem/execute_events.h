// The executor: sends one event to the handlers of one role on an object, up the hierarchy to
// the nearest object that has such a handler, or finds that object.
//
//   ExecuteEvents::Execute(target, data, ExecuteEvents::pointerClickHandler);
//
// Execute calls every enabled component of the (active) target that implements the role, in
// component order, and tells whether there was one. The handlers are collected before the
// first runs: one that destroys its object, a sibling handler or the event system ends nothing
// but what it destroyed (a destroyed handler is skipped). A handler that throws is logged and
// the next one runs. Main thread only.
#pragma once

#include <cstddef>
#include <exception>
#include <stdexcept>
#include <vector>

#include "engine/core/component_cast.h"
#include "engine/core/gameobject.h"
#include "engine/ui/eventsystem/event_data.h"
#include "engine/ui/eventsystem/event_interfaces.h"

namespace engine {

// How an event of role H is delivered to one handler.
template <class H>
using EventFunction = void (*)(H& handler, BaseEventData& eventData);

struct ExecuteEvents {
  static const EventFunction<IPointerEnterHandler> pointerEnterHandler;
  static const EventFunction<IPointerExitHandler> pointerExitHandler;
  static const EventFunction<IPointerDownHandler> pointerDownHandler;
  static const EventFunction<IPointerUpHandler> pointerUpHandler;
  static const EventFunction<IPointerClickHandler> pointerClickHandler;
  static const EventFunction<IInitializePotentialDragHandler> initializePotentialDrag;
  static const EventFunction<IBeginDragHandler> beginDragHandler;
  static const EventFunction<IDragHandler> dragHandler;
  static const EventFunction<IEndDragHandler> endDragHandler;
  static const EventFunction<IDropHandler> dropHandler;
  static const EventFunction<IScrollHandler> scrollHandler;
  static const EventFunction<IUpdateSelectedHandler> updateSelectedHandler;
  static const EventFunction<ISelectHandler> selectHandler;
  static const EventFunction<IDeselectHandler> deselectHandler;
  static const EventFunction<IMoveHandler> moveHandler;
  static const EventFunction<ISubmitHandler> submitHandler;
  static const EventFunction<ICancelHandler> cancelHandler;

  // Sends the event to every handler of role H on `target`; false when it has none.
  template <class H>
  static bool Execute(GameObject* target, BaseEventData& eventData, EventFunction<H> functor);
  // Sends the event to the nearest object at or above `root` that has a handler of role H, and
  // returns that object (null: none).
  template <class H>
  static GameObject* ExecuteHierarchy(GameObject* root, BaseEventData& eventData, EventFunction<H> functor);
  // The nearest object at or above `root` that has a handler of role H, or null.
  template <class H>
  static GameObject* GetEventHandler(GameObject* root);
  // Whether `go` has an enabled handler of role H.
  template <class H>
  static bool CanHandleEvent(GameObject* go);
  // The data as the kind a role takes; data of another kind throws std::invalid_argument.
  template <class T>
  static T& ValidateEventData(BaseEventData& data);

 private:
  struct Handler {
    Component* component;
    void* handler;
  };
  // The handlers of `go` that may receive events (enabled, on an active object): at most
  // `capacity` go into `out`; the count of all of them is returned.
  template <class H>
  static size_t Collect(GameObject* go, Handler* out, size_t capacity);
  static bool ShouldSendTo(const Component& c);
  // Calls the functor for each handler still alive, logging what a handler throws.
  template <class H>
  static void Deliver(const Handler* handlers, size_t count, EventFunction<H> functor, BaseEventData& eventData);
  static void LogFailure(const Component& handler, const std::exception& e);
};

template <class H>
size_t ExecuteEvents::Collect(GameObject* go, Handler* out, size_t capacity) {
  if (go == nullptr || go->destroyed() || !go->activeInHierarchy()) return 0;
  size_t count = 0;
  for (const auto& c : go->components()) {
    H* h = ComponentCast<H>(c.get());
    if (h == nullptr || !ShouldSendTo(*c)) continue;
    if (count < capacity) out[count] = {c.get(), h};
    ++count;
  }
  return count;
}

template <class H>
bool ExecuteEvents::Execute(GameObject* target, BaseEventData& eventData, EventFunction<H> functor) {
  constexpr size_t kInline = 16;
  Handler inlineList[kInline];
  const size_t count = Collect<H>(target, inlineList, kInline);
  if (count == 0) return false;
  if (count <= kInline) {
    Deliver<H>(inlineList, count, functor, eventData);
  } else {
    std::vector<Handler> list(count);
    Collect<H>(target, list.data(), count);
    Deliver<H>(list.data(), count, functor, eventData);
  }
  return true;
}

template <class H>
void ExecuteEvents::Deliver(const Handler* handlers, size_t count, EventFunction<H> functor, BaseEventData& eventData) {
  for (size_t i = 0; i < count; ++i) {
    // Destroyed components stay in memory until the end of the frame: the flag is safe to read.
    if (handlers[i].component->destroyed()) continue;
    try {
      functor(*static_cast<H*>(handlers[i].handler), eventData);
    } catch (const std::exception& e) {
      LogFailure(*handlers[i].component, e);
    }
  }
}

template <class H>
GameObject* ExecuteEvents::ExecuteHierarchy(GameObject* root, BaseEventData& eventData, EventFunction<H> functor) {
  for (Transform* t = root != nullptr ? root->transform() : nullptr; t != nullptr; t = t->parent())
    if (Execute(t->gameObject(), eventData, functor)) return t->gameObject();
  return nullptr;
}

template <class H>
GameObject* ExecuteEvents::GetEventHandler(GameObject* root) {
  for (Transform* t = root != nullptr ? root->transform() : nullptr; t != nullptr; t = t->parent())
    if (CanHandleEvent<H>(t->gameObject())) return t->gameObject();
  return nullptr;
}

template <class H>
bool ExecuteEvents::CanHandleEvent(GameObject* go) {
  return Collect<H>(go, nullptr, 0) > 0;
}

template <class T>
T& ExecuteEvents::ValidateEventData(BaseEventData& data) {
  auto* typed = dynamic_cast<T*>(&data);
  if (typed == nullptr) throw std::invalid_argument("event data of the wrong kind for this event");
  return *typed;
}

}  // namespace engine
