#include "resources/pools/ui_events.h"

#include <algorithm>

namespace qv {

void UIEventAction::Invoke() const {
  // Listeners may add or remove listeners, or destroy this event with its list: the call runs
  // over a copy of the listeners present when the event fired and never touches `this` again.
  const std::vector<std::function<void()>> snapshot = listeners_;
  for (const auto& listener : snapshot) listener();
}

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

}  // namespace qv
