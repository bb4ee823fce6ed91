// The interpolation the actions use: a + (b - a) s, with s unclamped unless said otherwise.
#pragma once

#include <algorithm>

namespace qv::UAnimation {

inline float Lerp(float a, float b, float s) { return a + (b - a) * s; }
inline float ClampedLerp(float a, float b, float s) { return Lerp(a, b, std::clamp(s, 0.0f, 1.0f)); }

}  // namespace qv::UAnimation
