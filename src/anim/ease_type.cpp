/*
 * Computes exponential and elastic eases straight from t, with no state; the exponentials miss
 * their ends by up to 2^-10, while the elastics return the ends exactly.
 */
#include "anim/ease_type.h"

#include <cmath>

#include "anim/ease_constants.h"

namespace qv::UAnimation {

using ease_constants::kTwoPi;

float EaseType::EaseInExpo(float t) { return std::exp2(10 * (t - 1)); }
float EaseType::EaseOutExpo(float t) { return 1 - std::exp2(-10 * t); }
float EaseType::EaseInOutExpo(float t) {
  const float u = 2 * t;
  if (u < 1) return 0.5f * std::exp2(10 * (u - 1));
  return 0.5f * (2 - std::exp2(-10 * (u - 1)));
}

float EaseType::EaseInElastic(float t) {
  // Without this test t = 0 would give about -0.0005.
  if (t == 0 || t == 1) return t;
  return -(std::exp2(10 * (t - 1)) * std::sin((t - 1 - 0.075f) * kTwoPi / 0.3f));
}
float EaseType::EaseOutElastic(float t) {
  if (t == 0) return 0;
  if (t == 1) return 1;
  return 1 + std::exp2(-10 * t) * std::sin((t - 0.075f) * kTwoPi / 0.3f);
}

}  // namespace qv::UAnimation
