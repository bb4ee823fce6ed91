/*
 * Finds named entries by first match and runs their persisted calls; an EventEntry then runs its
 * run-time callback too. Groups are made on first access, so an entry that was never wired holds a
 * null one, which invoking skips. InvokeEvent ignores an unknown name, while
 * EnumableEngineEventsBase::Invoke logs a warning.
 */
#include "designer/designer_events.h"

#include "designer/detail/first_of.h"
#include "engine/core/log.h"

namespace qv::UDesign {

FunctionGroupPersistent& EventEntry::persistentCalls() {
  if (!_persistentCalls) _persistentCalls = std::make_shared<FunctionGroupPersistent>();
  return *_persistentCalls;
}

void EventEntry::Invoke() {
  // Both are held first: a persisted call may change or clear this entry.
  const Action call = onCall;
  // The callback is the one held on entry: if a persisted call adds a listener, it waits for the
  // next Invoke, and one it removes still runs this time.
  if (const std::shared_ptr<FunctionGroupPersistent> calls = _persistentCalls) calls->Invoke();
  if (call) call();
}

EventEntry* EventGroup::FindEntry(std::string_view eventName) {
  return detail::FirstOf(_eventList, &EventEntry::_eventName, eventName);
}

EventEntry& EventGroup::EnsureEntry(std::string_view eventName) {
  return detail::EnsureFirstOf(_eventList, &EventEntry::_eventName, eventName);
}

void EventGroup::InvokeEvent(std::string_view eventName) {
  if (EventEntry* e = FindEntry(eventName)) e->Invoke();
}

EventGroup& EventFirer::events() {
  // Owned by this component alone, unlike the entries' groups, which are shared so that a running
  // one can be held.
  if (!_events) _events = std::make_unique<EventGroup>();
  return *_events;
}

FunctionGroupPersistent& EnumableEngineEventEntry::evt() {
  if (!_evt) _evt = std::make_shared<FunctionGroupPersistent>();
  return *_evt;
}

EnumableEngineEventEntry* EnumableEngineEventsBase::Find(std::string_view name) {
  return detail::FirstOf(_entrys, &EnumableEngineEventEntry::_enumName, name);
}

EnumableEngineEventEntry& EnumableEngineEventsBase::Ensure(std::string_view name) {
  return detail::EnsureFirstOf(_entrys, &EnumableEngineEventEntry::_enumName, name);
}

void EnumableEngineEventsBase::Invoke(std::string_view name) {
  EnumableEngineEventEntry* e = Find(name);
  if (e == nullptr) {
    engine::Debug::LogWarning("Can not find event by type = " + std::string(name));
    return;
  }
  // The local pointer keeps the group alive if one of its calls drops the entry; e is not used
  // after this.
  if (const std::shared_ptr<FunctionGroupPersistent> calls = e->_evt) calls->Invoke();
}

}  // namespace qv::UDesign
