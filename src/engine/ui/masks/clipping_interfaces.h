// The roles in masking. Clippables (maskable graphics) are clipped and culled by the rectangle
// masks above them; clippers (rectangle masks) compute their clip rectangle once a frame;
// maskables re-derive their stencil material when the stencil masks above them change.
#pragma once

#include "engine/core/math.h"
#include "engine/core/rect.h"

namespace engine {

class RectTransform;

class IClippable {
 public:
  virtual RectTransform* rectTransform() = 0;
  // Find the rectangle mask that clips it again.
  virtual void RecalculateClipping() = 0;
  // Culled when it lies wholly outside `clipRect` (root canvas space) or the rect is not valid.
  virtual void Cull(Rect clipRect, bool validRect) = 0;
  virtual void SetClipRect(Rect clipRect, bool validRect) = 0;
  virtual void SetClipSoftness(Vector2 softness) = 0;

 protected:
  ~IClippable() = default;
};

class IClipper {
 public:
  virtual void PerformClipping() = 0;

 protected:
  ~IClipper() = default;
};

class IMaskable {
 public:
  virtual void RecalculateMasking() = 0;

 protected:
  ~IMaskable() = default;
};

}  // namespace engine
