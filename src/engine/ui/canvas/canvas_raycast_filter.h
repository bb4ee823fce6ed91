// Components that decide whether a pointer at a screen point may hit their object (masks,
// canvas groups, images with an alpha threshold, polygon hit areas). Main thread only.
#pragma once

#include "engine/core/math.h"

namespace engine {

class Camera;

class ICanvasRaycastFilter {
 public:
  // `eventCamera` is null for overlay canvases (screen points are then the canvas's world).
  virtual bool IsRaycastLocationValid(Vector2 screenPoint, Camera* eventCamera) = 0;

 protected:
  ~ICanvasRaycastFilter() = default;
};

}  // namespace engine
