// Typed lists of designer UI events: each entry couples one event type with a parameterless
// event whose listeners are wired in the editor or added by code. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace qv {

// The kinds of UI event a component can raise; the values are stored in templates.
enum class UIEventType : int32_t {
  OnActive = 0,
  OnInActive = 1,
  OnClick = 2,
  OnPressDown = 3,
  OnPressUp = 4,
  OnLongPressDown = 5,
  OnLongPressUp = 6,
  OnLongPressTrigger = 7,
  OnPressMoveLeftOrDown = 8,
  OnPressMoveRightOrUp = 9,
  OnFree = 10,
  OnBusy = 11,
};

// A parameterless event: listeners run synchronously, in the order they were added. An
// invocation runs the listeners present when it started, whatever they change.
class UIEventAction {
 public:
  void AddListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
  void RemoveAllListeners() { listeners_.clear(); }
  void Invoke() const;

 private:
  std::vector<std::function<void()>> listeners_;
};

// One entry of a `UIEvents` list.
class UIEventEntry {
 public:
  UIEventEntry() = default;
  explicit UIEventEntry(UIEventType type) : _eventType(type) {}

  UIEventType eventType() const { return _eventType; }
  // The entry's event, made on first use.
  UIEventAction& evt();
  void AddListener(std::function<void()> callback) { evt().AddListener(std::move(callback)); }

 private:
  UIEventType _eventType = UIEventType::OnActive;
  std::unique_ptr<UIEventAction> _evt;
};

// The event list a UI component carries; several entries may share a type, only the first counts.
class UIEvents {
 public:
  // The first entry of that type, or null. The pointer is valid until the list changes.
  UIEventEntry* GetEntry(UIEventType type);
  // The first entry of that type, appending a new one when there is none.
  UIEventEntry& EnsureEntry(UIEventType type);
  bool Contains(UIEventType type) const;
  int eventCount() const { return static_cast<int>(_eventList.size()); }
  void Clear() { _eventList.clear(); }
  // Invokes the first entry of that type with all its listeners; nothing when there is none.
  void InvokeEvent(UIEventType type);
  // Adds a listener to the entry of that type; without one the listener is dropped unless `forceAdd`.
  void AddEventListener(UIEventType type, std::function<void()> callback, bool forceAdd = false);

 private:
  std::vector<UIEventEntry> _eventList;
};

}  // namespace qv
