/*
 * Adds and removes script listeners on an object's EventTrigger, using one entry per event type.
 * Add creates the component and the entry when needed, while Remove only looks them up.
 */
#include "ui/widgets/event_trigger_util.h"

#include <memory>

#include "engine/core/log.h"

namespace qv {

using engine::EventTrigger;

EventTrigger::Entry* EventTriggerUtil::EnsureEntry(engine::GameObject* obj, engine::EventTriggerType type) {
  if (obj == nullptr) return nullptr;
  // An existing entry is reused, so repeated calls for one type do not pile up entries.
  if (EventTrigger::Entry* entry = GetEntry(obj, type)) return entry;
  return &obj->GetOrAddComponent<EventTrigger>()->AddEntry(type);
}

EventTrigger::Entry* EventTriggerUtil::GetEntry(engine::GameObject* obj, engine::EventTriggerType type) {
  EventTrigger* trigger = obj != nullptr ? obj->GetComponent<EventTrigger>() : nullptr;
  if (trigger == nullptr) return nullptr;
  for (const std::unique_ptr<EventTrigger::Entry>& entry : trigger->triggers())
    if (entry->eventID == type) return entry.get();
  return nullptr;
}

void EventTriggerUtil::Add(engine::GameObject* obj, engine::EventTriggerType type, const Listener& listener) {
  // An empty listener is dropped before EnsureEntry, so it leaves no component or entry on the
  // object.
  EventTrigger::Entry* entry = listener ? EnsureEntry(obj, type) : nullptr;
  if (entry == nullptr) return;
  // Keyed by the callback's identity, which every conversion of one script function shares.
  entry->callback.AddListener(
      [listener](engine::BaseEventData* data) {
        if (data != nullptr) listener(*data);
      },
      listener.target().get());
}

void EventTriggerUtil::Remove(engine::GameObject* obj, engine::EventTriggerType type, const Listener& listener) {
  EventTrigger::Entry* entry = GetEntry(obj, type);
  if (entry == nullptr) {
    engine::Debug::LogWarning("No trigger entry found at gameObject ");
    return;
  }
  // Uses the same key as Add, so the same script function has to be passed. The entry itself
  // stays, even without listeners.
  if (listener) entry->callback.RemoveListener(listener.target().get());
}

}  // namespace qv
