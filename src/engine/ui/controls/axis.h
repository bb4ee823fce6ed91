// One coordinate of a vector by axis number (0: x, 1: y), as the controls that work along an
// axis address them, and the layout change that follows a change of their direction.
#pragma once

#include "engine/core/math.h"
#include "engine/ui/canvas/rect_transform_utility.h"
#include "engine/ui/rect/rect_transform.h"

namespace engine {

inline float& AxisOf(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
inline float AxisOf(const Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
inline float& AxisOf(Vector3& v, int axis) { return axis == 0 ? v.x : v.y; }
inline float AxisOf(const Vector3& v, int axis) { return axis == 0 ? v.x : v.y; }

// Turns `rect`'s layout when a control's axis changed, and mirrors it on the new axis when the
// control's direction reversed.
inline void FlipLayoutForDirection(RectTransform* rect, int oldAxis, bool oldReverse, int axis, bool reverse) {
  if (axis != oldAxis) RectTransformUtility::FlipLayoutAxes(rect, true, true);
  if (reverse != oldReverse) RectTransformUtility::FlipLayoutOnAxis(rect, axis, true, true);
}

}  // namespace engine
