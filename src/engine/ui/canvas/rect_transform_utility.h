// Screen points and UI rectangles. A null camera means an overlay canvas, whose world is the
// screen in pixels; with a camera the point becomes a ray from it. Main thread only.
#pragma once

#include "engine/core/math.h"
#include "engine/core/rect.h"
#include "engine/ui/camera/camera.h"
#include "engine/ui/rect/rect_transform.h"

namespace engine {

class Canvas;

struct RectTransformUtility {
  // The point of the rectangle's plane under `screenPoint`, in the rectangle's local space. False
  // when the ray runs parallel to the plane or anything is not finite.
  static bool ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vector2 screenPoint, const Camera* cam,
                                                 Vector2& localPoint);
  // The same point in world space.
  static bool ScreenPointToWorldPointInRectangle(const RectTransform* rect, Vector2 screenPoint, const Camera* cam,
                                                 Vector3& worldPoint);
  // Whether `screenPoint` lies inside the rectangle (edges included).
  static bool RectangleContainsScreenPoint(const RectTransform* rect, Vector2 screenPoint, const Camera* cam);
  // The screen point of a world point (for a null camera its x and y).
  static Vector2 WorldToScreenPoint(const Camera* cam, Vector3 worldPoint);
  static Ray ScreenPointToRay(const Camera* cam, Vector2 screenPoint);
  // The bounds of `child` and its descendants' rectangles in `root`'s local space.
  static Bounds CalculateRelativeRectTransformBounds(const Transform* root, const Transform* child);
  // A point rounded to whole screen pixels when the canvas is pixel perfect (else unchanged).
  static Vector2 PixelAdjustPoint(Vector2 point, const Transform* elementTransform, const Canvas* canvas);
  // The rectangle with its corners rounded to pixels when the canvas is pixel perfect.
  static Rect PixelAdjustRect(const RectTransform* rect, const Canvas* canvas);
  // Mirrors the layout along `axis` (0: x, 1: y): the pivot, and unless `keepPositioning` the
  // anchors and the anchored position; `recursive` mirrors the child rectangles too (their
  // positioning always).
  static void FlipLayoutOnAxis(RectTransform* rect, int axis, bool keepPositioning, bool recursive);
  // Swaps x and y of the pivot and size, and unless `keepPositioning` of the anchors and the
  // anchored position; `recursive` as above.
  static void FlipLayoutAxes(RectTransform* rect, bool keepPositioning, bool recursive);
};

}  // namespace engine
