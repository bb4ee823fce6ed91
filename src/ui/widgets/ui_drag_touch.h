// A drag relay of its own kind (no drag-handler base): forwards begin-drag, drag and end-drag
// on its object to the callbacks set on it, while it is touchable. Main thread only.
#pragma once

#include "engine/core/component.h"
#include "engine/ui/eventsystem/event_interfaces.h"
#include "ui/widgets/pointer_callbacks.h"

namespace qv::QuorvanUI {

// The drag, begin-drag and end-drag receiver roles together.
class UIDragInterface : public engine::IDragHandler, public engine::IBeginDragHandler, public engine::IEndDragHandler {
 protected:
  ~UIDragInterface() = default;
};

class UIDragTouch : public engine::Behaviour, public UIDragInterface {
 public:
  // Each replaces the stored callback; an empty one leaves a wrapper that does nothing.
  void SetDragEvent(PointerEventCallback callback) { _callbacks.Set(DragCallbacks::kDrag, std::move(callback)); }
  void SetBeginDragEvent(PointerEventCallback callback) { _callbacks.Set(DragCallbacks::kBegin, std::move(callback)); }
  void SetEndDragEvent(PointerEventCallback callback) { _callbacks.Set(DragCallbacks::kEnd, std::move(callback)); }

  void OnDrag(engine::PointerEventData& eventData) override;
  void OnBeginDrag(engine::PointerEventData& eventData) override;
  void OnEndDrag(engine::PointerEventData& eventData) override;
  void OnDestroy() override { _callbacks.Clear(); }

  // When false the handlers call nothing.
  bool isTouchAble = true;

 private:
  DragCallbacks _callbacks;
};

}  // namespace qv::QuorvanUI
