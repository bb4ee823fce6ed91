// One coordinate of a vector by axis number (0: x, 1: y), as the controls that work along an
// axis address them.
#pragma once

#include "engine/core/math.h"

namespace engine {

inline float& AxisOf(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
inline float AxisOf(const Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
inline float& AxisOf(Vector3& v, int axis) { return axis == 0 ? v.x : v.y; }
inline float AxisOf(const Vector3& v, int axis) { return axis == 0 ? v.x : v.y; }

}  // namespace engine
