// Pointer processing: the input module that turns touches (or, without touches, the mouse's
// three buttons, once a mouse is present) into pointer events and the keys into events of the
// selected object. Per pointer and frame:
//  - press: the selection is dropped when the press is not on it; the nearest pointer-down
//    handler at or above the hit takes the press (else the nearest click handler); click counts
//    grow for presses within 0.3 s on the same object; the nearest drag handler becomes the
//    drag target and is told that a drag may follow;
//  - move: exits and enters of the hovered objects;
//  - drag: once the pointer has moved pixelDragThreshold pixels from its press (or at once when
//    the handler turned the threshold off), the drag begins: the press is released on the
//    object that took it unless that object drags too, and no click can follow; then every
//    movement is a drag step;
//  - release: pointer up on the object that took the press; a click when the release is on the
//    object that took the press and no drag began; a drop on the object under the pointer and
//    the end of the drag when one began; a touch exits everything it hovered;
//  - the wheel scrolls the nearest scroll handler under the mouse.
// The selected object gets an update every frame, a move for an arrow key, submit for Return
// and cancel for Escape (while the event system sends navigation events). Main thread only.
#pragma once

#include <map>
#include <memory>

#include "engine/ui/eventsystem/base_input_module.h"
#include "engine/ui/input/input.h"

namespace engine {

class StandaloneInputModule final : public BaseInputModule {
 public:
  static constexpr int kMouseLeftId = -1;
  static constexpr int kMouseRightId = -2;
  static constexpr int kMouseMiddleId = -3;

  void Process() override;
  bool IsPointerOverGameObject(int pointerId) const override;
  // The data of a pointer this module knows, or null.
  PointerEventData* GetPointerData(int pointerId) const;

 private:
  // Creates the pointer's data when it has none; `created` tells.
  PointerEventData& PointerData(int pointerId, bool& created);
  // Raycasts for the pointer at its position and keeps the first hit.
  void RaycastFor(PointerEventData& data);
  bool ProcessTouchEvents();
  void ProcessMouseEvent();
  void ProcessPress(PointerEventData& data, bool pressed, bool released, bool touch);
  void ProcessMove(PointerEventData& data);
  void ProcessDrag(PointerEventData& data);
  void DeselectIfSelectionChanged(GameObject* currentOverGo, BaseEventData& pointerEvent);
  bool SendUpdateEventToSelectedObject();
  bool SendMoveEventToSelectedObject();
  bool SendSubmitEventToSelectedObject();

  std::map<int, std::unique_ptr<PointerEventData>> pointer_data_;
};

}  // namespace engine
