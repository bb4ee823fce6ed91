// Forwards press and release on its object to two editor-configured events that take the event
// data. There is no touch switch. Main thread only.
#pragma once

#include "engine/core/component.h"
#include "engine/core/engine_event.h"
#include "engine/ui/eventsystem/event_data.h"
#include "engine/ui/eventsystem/event_interfaces.h"

namespace qv {

class DownUpEventTrigger : public engine::Behaviour,
                           public engine::IPointerDownHandler,
                           public engine::IPointerUpHandler {
 public:
  class TriggerEvent : public engine::EngineEvent<engine::BaseEventData*> {};

  TriggerEvent& onDown() { return _onDown; }
  TriggerEvent& onUp() { return _onUp; }

  void OnPointerDown(engine::PointerEventData& eventData) override { _onDown.Invoke(&eventData); }
  void OnPointerUp(engine::PointerEventData& eventData) override { _onUp.Invoke(&eventData); }

 private:
  TriggerEvent _onDown;
  TriggerEvent _onUp;
};

}  // namespace qv
