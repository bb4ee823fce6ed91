/*
 * Stores UI events by type, raises them and loads them from documents. Lookups take the first
 * entry of a type, and code-added listeners join that entry, so they run together with the
 * designer's calls. Loading appends entries in document order and leaves their calls to the
 * engine's reader, which reaches each event through a lookup.
 */
#include "resources/pools/ui_events.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/core/reflection.h"

namespace qv {

UIEventAction& UIEventEntry::evt() {
  if (!_evt) _evt = std::make_unique<UIEventAction>();
  return *_evt;
}

UIEventEntry* UIEvents::GetEntry(UIEventType type) {
  auto it = std::find_if(_eventList.begin(), _eventList.end(),
                         [type](const UIEventEntry& entry) { return entry.eventType() == type; });
  return it == _eventList.end() ? nullptr : &*it;
}

UIEventEntry& UIEvents::EnsureEntry(UIEventType type) {
  if (UIEventEntry* entry = GetEntry(type)) return *entry;
  // Appending may move the whole list, so entry pointers and references obtained earlier are no
  // longer valid after this.
  return _eventList.emplace_back(type);
}

bool UIEvents::Contains(UIEventType type) const {
  return std::any_of(_eventList.begin(), _eventList.end(),
                     [type](const UIEventEntry& entry) { return entry.eventType() == type; });
}

void UIEvents::InvokeEvent(UIEventType type) {
  if (UIEventEntry* entry = GetEntry(type)) entry->evt().Invoke();
}

void UIEvents::AddEventListener(UIEventType type, std::function<void()> callback, bool forceAdd) {
  UIEventEntry* entry = forceAdd ? &EnsureEntry(type) : GetEntry(type);
  if (entry != nullptr) entry->AddListener(std::move(callback));
}

void UIEvents::ReadEntries(const nlohmann::json& entries, engine::RefResolver& refs, const std::string& where,
                           const std::function<UIEvents*()>& find) {
  if (!entries.is_array()) throw std::invalid_argument("expected an array of UI event entries");
  UIEvents* events = find();
  if (events == nullptr) return;
  for (const nlohmann::json& entry : entries) {
    // A bad entry stops the loading here, but the entries ahead of it have already been appended
    // and stay.
    if (!entry.is_object()) throw std::invalid_argument("a UI event entry must be an object");
    const auto type = entry.value("_eventType", nlohmann::json());
    if (!engine::JsonNumberFits<int32_t>(type) || type.get<int32_t>() < 0 ||
        type.get<int32_t>() > static_cast<int32_t>(UIEventType::OnBusy))
      throw std::invalid_argument("\"_eventType\" must be a UI event type (0 to 11)");
    // Taken before the append, so it is the new entry's position: with 2 entries present it is 2,
    // and `where` gets "[2]".
    const int index = events->eventCount();
    events->_eventList.emplace_back(static_cast<UIEventType>(type.get<int32_t>()));
    if (!entry.contains("_evt")) continue;
    engine::ReadPersistentCalls(
        entry["_evt"], refs, where + "[" + std::to_string(index) + "]", [find, index]() -> engine::EngineEventBase* {
          UIEvents* owner = find();
          // Found again by index on every call, because later entries can move the list; null when
          // the owner is gone or the list has become shorter.
          return owner != nullptr && index < owner->eventCount() ? &owner->entryAt(index).evt() : nullptr;
        });
  }
}

}  // namespace qv
