// The drag-handler base of the list views and of the drag relay: it receives begin-drag, drag
// and end-drag on its object. The handlers do nothing here; other code may call them to hand a
// drag on (the nested scroll arbitration does). Main thread only.
#pragma once

#include "engine/core/component.h"
#include "engine/ui/eventsystem/event_interfaces.h"

namespace qv {

class UIDragBehaviour : public engine::Behaviour,
                        public engine::IBeginDragHandler,
                        public engine::IDragHandler,
                        public engine::IEndDragHandler {
 public:
  void OnBeginDrag(engine::PointerEventData& /*eventData*/) override {}
  void OnDrag(engine::PointerEventData& /*eventData*/) override {}
  void OnEndDrag(engine::PointerEventData& /*eventData*/) override {}
};

}  // namespace qv
