// A parameterless event of the designer-facing components: listeners wired in the editor
// (calls by name on a target component, through the type registry) and run-time listeners
// added by code. The editor-wired ones are part of the component's data and stay when code
// replaces its own listeners. Main thread only.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "services/queue/callback.h"

namespace qv {

class EventList {
 public:
  // One editor-wired listener: `method` of `target`, called with arguments given as text.
  struct PersistentCall {
    engine::Ref<engine::Component> target;
    std::string method;
    std::vector<std::string> arguments;
  };

  // Wires a listener as the editor does.
  void AddPersistentCall(PersistentCall call) { persistent_.push_back(std::move(call)); }
  int GetPersistentEventCount() const { return static_cast<int>(persistent_.size()); }

  // Run-time listeners; none is ignored.
  void AddListener(const Action& listener);
  // Removes every run-time listener; editor-wired ones stay.
  void RemoveAllListeners() { runtime_.clear(); }

  // Calls the editor-wired listeners, then the run-time ones, each in the order added. A wired
  // call whose target is gone is skipped; one that cannot be made is logged and skipped. A
  // listener that changes this event's listeners affects only the listeners after it.
  void Invoke() const;

 private:
  std::vector<PersistentCall> persistent_;
  std::vector<Action> runtime_;
};

}  // namespace qv
