// A rectangular clipping mask: the maskable graphics below it draw only inside its rectangle
// (shrunk by `padding`: left, bottom, right, top), overlapped with the rectangle masks above
// it, and are culled (not drawn, not rebuilt) when they lie wholly outside. The clip rectangle
// is kept in the root canvas's space and recomputed once a frame; graphics below it are
// re-culled every frame, so only what lies under such a mask pays for moving. Main thread only.
#pragma once

#include <vector>

#include "engine/core/rect.h"
#include "engine/ui/canvas/canvas_raycast_filter.h"
#include "engine/ui/masks/clipping_interfaces.h"
#include "engine/ui/rect/indexed_set.h"
#include "engine/ui/rect/rect_transform.h"
#include "engine/ui/rect/ui_behaviour.h"

namespace engine {

class Canvas;

class RectMask2D final : public UIBehaviour, public IClipper, public ICanvasRaycastFilter {
 public:
  Vector4 padding() const { return padding_; }
  void set_padding(Vector4 p);
  Vector2 softness() const { return softness_; }
  void set_softness(Vector2 s);

  RectTransform* rectTransform() const { return dynamic_cast<RectTransform*>(transform()); }
  // The padded rectangle in the root canvas's space (the bounds of its corners there).
  Rect canvasRect() const;

  void AddClippable(IClippable* clippable);
  void RemoveClippable(IClippable* clippable);
  int clippableCount() const { return static_cast<int>(clippables_.size()); }

  void PerformClipping() override;
  bool IsRaycastLocationValid(Vector2 screenPoint, Camera* eventCamera) override;

  void OnEnable() override;
  void OnDisable() override;
  void OnTransformParentChanged() override { Changed(); }
  void OnCanvasHierarchyChanged() override { Changed(); }

 private:
  void Changed();

  Vector4 padding_;
  Vector2 softness_;
  IndexedSet<IClippable> clippables_;
  std::vector<RectMask2D*> clippers_;  // scratch of PerformClipping
  Rect last_rect_;
  bool last_valid_ = false;
  bool force_clip_ = true;
};

}  // namespace engine
