// The drag relay of the scripts: forwards begin-drag, drag and end-drag on its object to the
// callbacks set on it, while it is touchable. Main thread only.
#pragma once

#include "ui/widgets/pointer_callbacks.h"
#include "ui/widgets/ui_drag_behaviour.h"

namespace qv {

class UIDragEvent : public UIDragBehaviour {
 public:
  // Each replaces the stored callback; an empty one leaves a wrapper that does nothing.
  void SetDragEvent(Action callback) { _callbacks.Set(DragCallbacks::kDrag, std::move(callback)); }
  void SetDragEvent(PointerEventCallback callback) { _callbacks.Set(DragCallbacks::kDrag, std::move(callback)); }
  void SetBeginDragEvent(Action callback) { _callbacks.Set(DragCallbacks::kBegin, std::move(callback)); }
  void SetBeginDragEvent(PointerEventCallback callback) { _callbacks.Set(DragCallbacks::kBegin, std::move(callback)); }
  void SetEndDragEvent(Action callback) { _callbacks.Set(DragCallbacks::kEnd, std::move(callback)); }
  void SetEndDragEvent(PointerEventCallback callback) { _callbacks.Set(DragCallbacks::kEnd, std::move(callback)); }

  void OnBeginDrag(engine::PointerEventData& eventData) override;
  void OnDrag(engine::PointerEventData& eventData) override;
  void OnEndDrag(engine::PointerEventData& eventData) override;
  void OnDestroy() override { _callbacks.Clear(); }

  // When false the handlers call nothing.
  bool isTouchAble = true;

 private:
  DragCallbacks _callbacks;
};

}  // namespace qv
