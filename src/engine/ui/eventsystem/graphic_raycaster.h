// The raycaster of a canvas: put one on every canvas that pointers should reach (a nested
// canvas too). It walks the canvas's raycast targets (GraphicRegistry), keeps those whose
// padded rectangle is under the pointer and whose raycast filters agree (masks, canvas groups
// that let rays through, images with an alpha threshold, polygon hit areas: Graphic::Raycast),
// leaves out culled graphics, graphics facing away (ignoreReversedGraphics) and graphics behind
// the camera or past its far plane, and returns them topmost first: in draw order, last drawn
// first. A camera canvas's pointer must lie within its camera's viewport. Main thread only.
#pragma once

#include <vector>

#include "engine/ui/eventsystem/base_raycaster.h"

namespace engine {

class Canvas;
class Graphic;

class GraphicRaycaster final : public BaseRaycaster {
 public:
  // Graphics that face away from the camera (or the screen) are not hit.
  bool ignoreReversedGraphics = true;

  void Raycast(PointerEventData& eventData, std::vector<RaycastResult>& resultAppendList) override;
  // Null for overlay canvases and for camera canvases without a camera (they draw as overlays);
  // a world canvas without a camera is seen through the main camera.
  Camera* eventCamera() const override;
  // Overlay canvases: their sorting order, and the order they draw in.
  int sortOrderPriority() const override;
  int renderOrderPriority() const override;

  Canvas* canvas() const;

  void OnCanvasHierarchyChanged() override;
  void OnTransformParentChanged() override;

 private:
  bool IsOverlay() const;
  mutable Ref<Canvas> canvas_;
  mutable bool canvas_cached_ = false;
  std::vector<Graphic*> hits_;  // reused by every raycast
};

}  // namespace engine
