/*
 * Fires an event in two passes: stored calls are looked up by method name through the type
 * registry, then run-time callbacks are called directly.
 */
#include "services/queue/event_list.h"

#include <stdexcept>

#include "engine/core/reflection.h"
#include "services/logging/qv_debug.h"

namespace qv {
namespace {

void CallByName(const EventList::PersistentCall& call) {
  engine::Component* target = call.target.get();
  if (target == nullptr) return;
  const engine::TypeInfo* type = engine::TypeRegistry::TypeOf(*target);
  try {
    // Only std::invalid_argument is caught here; another exception from the method leaves Invoke,
    // and the listeners behind it do not run.
    if (type != nullptr && type->Invoke(*target, call.method, call.arguments)) return;
    QVDebug::LogError("event listener \"" + call.method + "\" not found on \"" + target->name() + "\"");
  } catch (const std::invalid_argument& e) {
    QVDebug::LogError("event listener \"" + call.method + "\" has bad arguments: " + e.what());
  }
}

}  // namespace

void EventList::AddListener(const Action& listener) {
  if (listener) runtime_.push_back(listener);
}

void EventList::Invoke() const {
  // Index walks: a listener may add or remove listeners of this very event.
  for (size_t i = 0; i < persistent_.size(); ++i) {
    PersistentCall call = persistent_[i];
    CallByName(call);
  }
  for (size_t i = 0; i < runtime_.size(); ++i) {
    // A copy, because the listener may clear or grow runtime_ while it is running.
    Action listener = runtime_[i];
    listener();
  }
}

}  // namespace qv
