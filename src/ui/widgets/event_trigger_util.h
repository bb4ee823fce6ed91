// Listeners on the event system's event trigger of a scene object, by event type: entries are
// found or made on the object's trigger component (added when it has none). Main thread only.
#pragma once

#include "engine/core/gameobject.h"
#include "engine/ui/eventsystem/event_trigger.h"
#include "services/queue/callback.h"

namespace qv {

class EventTriggerUtil {
 public:
  // A listener of an entry; scripts get a copy of the event's base data.
  using Listener = Callback<void(const engine::BaseEventData&)>;

  // The first entry of `type`, appended to the object's trigger (made when missing) when there
  // is none. Null for a null object.
  static engine::EventTrigger::Entry* EnsureEntry(engine::GameObject* obj, engine::EventTriggerType type);
  // The first entry of `type`, or null when the object has no trigger or no such entry.
  static engine::EventTrigger::Entry* GetEntry(engine::GameObject* obj, engine::EventTriggerType type);
  // Adds the listener to EnsureEntry's callbacks; an empty listener adds nothing.
  static void Add(engine::GameObject* obj, engine::EventTriggerType type, const Listener& listener);
  // Removes the listener (every addition of it) from the entry of `type`; without an entry logs
  // the warning "No trigger entry found at gameObject ".
  static void Remove(engine::GameObject* obj, engine::EventTriggerType type, const Listener& listener);
};

}  // namespace qv
