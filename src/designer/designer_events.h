// Designer events: named events, event tables keyed by an enumeration's values, and the
// component that fires named events. Every event fires its persisted calls first, then a
// run-time callback code may set. A missing persisted-call group counts as an empty one. A group
// is held while it runs, so calls may change the tables they are fired from.
// Main thread only.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "designer/function_persistent.h"
#include "engine/core/component.h"
#include "services/queue/callback.h"

namespace qv::UDesign {

class EventEntry {
 public:
  explicit EventEntry(std::string eventName = {}) : _eventName(std::move(eventName)) {}
  const std::string& eventName() const { return _eventName; }
  // Made empty at first use.
  FunctionGroupPersistent& persistentCalls();
  Action onCall;
  // The persisted calls in order, then onCall.
  void Invoke();

  std::string _eventName;
  std::shared_ptr<FunctionGroupPersistent> _persistentCalls;
};

class EventGroup {
 public:
  // The first entry of that name; nothing (and no log) when there is none.
  void InvokeEvent(std::string_view eventName);
  EventEntry* FindEntry(std::string_view eventName);
  // The first entry of that name, else a new one appended.
  EventEntry& EnsureEntry(std::string_view eventName);
  bool Contains(std::string_view eventName) { return FindEntry(eventName) != nullptr; }
  int Count() const { return static_cast<int>(_eventList.size()); }
  void Clear() { _eventList.clear(); }

  std::vector<EventEntry> _eventList;
};

// Fires named events of its group (e.g. from a persisted call of another component).
class EventFirer : public engine::Behaviour {
 public:
  // Made empty at first use.
  EventGroup& events();
  void Fire(const std::string& eventName) { events().InvokeEvent(eventName); }
  void OnDestroy() override { _events.reset(); }

  std::unique_ptr<EventGroup> _events;
};

// The entry of one enumerator in an enumeration-keyed event table.
class EnumableEngineEventEntry {
 public:
  explicit EnumableEngineEventEntry(std::string enumName = {}) : _enumName(std::move(enumName)) {}
  const std::string& enumName() const { return _enumName; }
  // Made empty at first use.
  FunctionGroupPersistent& evt();

  std::string _enumName;
  std::shared_ptr<FunctionGroupPersistent> _evt;
};

class EnumableEngineEventsBase {
 public:
  virtual ~EnumableEngineEventsBase() = default;
  // The enumeration's name.
  const std::string& enumType() const { return _enumType; }

 protected:
  explicit EnumableEngineEventsBase(std::string enumType) : _enumType(std::move(enumType)) {}
  // The first entry of that enumerator's name, or null.
  EnumableEngineEventEntry* Find(std::string_view name);
  EnumableEngineEventEntry& Ensure(std::string_view name);
  // Fires the entry's calls; "Can not find event by type = " and the name when there is none.
  void Invoke(std::string_view name);

 public:
  std::vector<EnumableEngineEventEntry> _entrys;

 private:
  std::string _enumType;
};

// An event table keyed by the values of enumeration T, named through NameOf(T) (found by
// argument-dependent look-up; it gives the enumerator's name).
template <class T>
class EnumableEngineEvents : public EnumableEngineEventsBase {
 public:
  explicit EnumableEngineEvents(std::string enumType) : EnumableEngineEventsBase(std::move(enumType)) {}
  void InvokeEvent(T type) { Invoke(NameOf(type)); }
  EnumableEngineEventEntry* GetEntry(T type) { return Find(NameOf(type)); }
  EnumableEngineEventEntry& EnsureEntry(T type) { return Ensure(NameOf(type)); }
  bool Contains(T type) { return GetEntry(type) != nullptr; }
  int eventCount() const { return static_cast<int>(_entrys.size()); }
  void Clear() { _entrys.clear(); }
};

}  // namespace qv::UDesign
