// The callback types of the pointer and drag relays: each takes the event system's pointer event
// data of the event (a copy for scripts). Main thread only.
#pragma once

#include "engine/ui/eventsystem/event_data.h"
#include "services/queue/callback.h"

namespace qv {

using PointerEventCallback = Callback<void(const engine::PointerEventData&)>;

// The begin-drag, drag and end-drag callbacks of a relay: each set replaces the earlier one
// with a wrapper that does nothing for an empty callback; Forward calls the stored one.
class DragCallbacks {
 public:
  enum Phase { kBegin = 0, kDrag = 1, kEnd = 2 };

  void Set(Phase phase, PointerEventCallback callback) {
    _callbacks[phase] = [callback](const engine::PointerEventData& data) {
      if (callback) callback(data);
    };
  }
  void Set(Phase phase, Action callback) {
    _callbacks[phase] = [callback](const engine::PointerEventData&) {
      if (callback) callback();
    };
  }
  void Forward(Phase phase, const engine::PointerEventData& data) const {
    // A copy: the callback may replace itself.
    if (const PointerEventCallback callback = _callbacks[phase]) callback(data);
  }
  void Clear() {
    for (PointerEventCallback& c : _callbacks) c = nullptr;
  }

 private:
  PointerEventCallback _callbacks[3];
};

}  // namespace qv
