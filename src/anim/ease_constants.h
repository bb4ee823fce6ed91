// The single-precision constants the ease curves are defined by, shared by both ease families.
#pragma once

namespace qv::UAnimation::ease_constants {

inline constexpr float kPi = 3.1415927f;
inline constexpr float kHalfPi = 1.5707964f;
inline constexpr float kTwoPi = 6.2831855f;
inline constexpr float kElastic = 2.0943952f;       // 2 pi / 3
inline constexpr float kElasticInOut = 1.3962635f;  // 2 pi / 4.5
inline constexpr float kBack = 1.70158f;            // overshoot
inline constexpr float kBackPlusOne = 2.70158f;
inline constexpr float kBackInOut = 2.5949094f;  // 1.70158 x 1.525
inline constexpr float kBackInOutPlusOne = 3.5949094f;
inline constexpr float kBounce = 7.5625f;

}  // namespace qv::UAnimation::ease_constants
