// Typed lists of designer UI events: each entry couples one event type with a parameterless
// engine event whose listeners are wired in the editor (persistent calls of the template) or
// added by code. Main thread only.
//
// Document form (a component field): [{"_eventType": <UIEventType>, "_evt": [persistent calls]}],
// the calls as engine_event.h describes them.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/core/engine_event.h"

namespace engine {
class RefResolver;
}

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

// The parameterless event of an entry: listeners run synchronously, persistent calls first, then
// the run-time listeners in the order they were added; an invocation runs the listeners present
// when it started, whatever they change.
using UIEventAction = engine::EngineEvent<>;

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
  // The entry at `index` of the list (in range).
  UIEventEntry& entryAt(int index) { return _eventList[static_cast<size_t>(index)]; }

  // Appends the entries of a document's list to the one `find` gives (null once its owner is
  // gone); a bad entry throws std::invalid_argument, bad calls are logged against `where`.
  static void ReadEntries(const nlohmann::json& entries, engine::RefResolver& refs, const std::string& where,
                          const std::function<UIEvents*()>& find);

 private:
  std::vector<UIEventEntry> _eventList;
};

}  // namespace qv
