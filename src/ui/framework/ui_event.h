// UIEvent: fire-once custom events of one object, answered by a script hook (a name fires until
// the hook answered true for it; a reset lets it fire again). The component also carries a list
// of designer UI events, which its own operations leave alone. Main thread only.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "resources/pools/ui_events.h"
#include "ui/framework/custom_event_record.h"

namespace qv {

class UIEvent : public engine::Behaviour {
 public:
  // Stores the hook that answers custom events.
  void SetCustomEvent(CustomEventHook hook) { _customEvent = std::move(hook); }
  // Asks the hook about `eventName` unless it already answered true; without a hook nothing is
  // recorded.
  void FireCustomEvent(const std::string& eventName) { _customEventRecord.Fire(eventName, _customEvent); }
  // An empty name clears the record; otherwise that name may fire again.
  void ResetCustomEvent(const std::string& eventName = {}) { _customEventRecord.Reset(eventName); }
  UIEvents& uiEvents() { return _uiEvents; }

  void OnDestroy() override { _customEvent = nullptr; }

  // The script hook.
  CustomEventHook _customEvent;

 private:
  UIEvents _uiEvents;
  CustomEventRecord _customEventRecord;
};

}  // namespace qv
