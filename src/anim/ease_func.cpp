/*
 * Computes the ease curves as stateless formulas and finds them by name in one shared table. Many
 * in-out forms work on doubled time u = 2t, with the second half often written around w = u - 2,
 * which goes from -1 to 0. The out-in forms all go through one template built from the family's
 * out and in functions. Time is clamped only in the spring, so what another curve gives outside
 * 0..1 depends on its formula.
 */
#include "anim/ease_func.h"

#include <algorithm>
#include <cmath>

#include "anim/ease_constants.h"

namespace qv::UAnimation {

using namespace ease_constants;

namespace {

float Pow2(float exponent) { return std::exp2(exponent); }

// Out then in, each over half the time: the out-in form of a family.
template <float (*Out)(float), float (*In)(float)>
float OutIn(float t) {
  // The halves meet at 0.5, as Out ends at 1 and In starts at 0. With the quad pair, t = 0.25
  // gives 0.5 * Out(0.5) = 0.375.
  if (t < 0.5f) return 0.5f * Out(2 * t);
  return 0.5f + 0.5f * In(2 * t - 1);
}

}  // namespace

std::map<std::string, EaseFunction>& EaseFunc::AllFunctions() {
  // Built once, on the first call, and returned by mutable reference, so a changed entry is seen
  // by later look-ups.
  static std::map<std::string, EaseFunction> all = {
      {"EaseLinear", &EaseLinear},
      {"EaseInOutLinear", &EaseInOutLinear},
      {"EaseSpring", &EaseSpring},
      {"EaseInQuad", &EaseInQuad},
      {"EaseOutQuad", &EaseOutQuad},
      {"EaseInOutQuad", &EaseInOutQuad},
      {"EaseOutInQuad", &EaseOutInQuad},
      {"EaseInCubic", &EaseInCubic},
      {"EaseOutCubic", &EaseOutCubic},
      {"EaseInOutCubic", &EaseInOutCubic},
      {"EaseOutInCubic", &EaseOutInCubic},
      {"EaseInQuart", &EaseInQuart},
      {"EaseOutQuart", &EaseOutQuart},
      {"EaseInOutQuart", &EaseInOutQuart},
      {"EaseOutInQuart", &EaseOutInQuart},
      {"EaseInQuint", &EaseInQuint},
      {"EaseOutQuint", &EaseOutQuint},
      {"EaseInOutQuint", &EaseInOutQuint},
      {"EaseOutInQuint", &EaseOutInQuint},
      {"EaseInSin", &EaseInSin},
      {"EaseOutSin", &EaseOutSin},
      {"EaseInOutSin", &EaseInOutSin},
      {"EaseOutInSin", &EaseOutInSin},
      {"EaseInExpo", &EaseInExpo},
      {"EaseOutExpo", &EaseOutExpo},
      {"EaseInOutExpo", &EaseInOutExpo},
      {"EaseOutInExpo", &EaseOutInExpo},
      {"EaseInCirc", &EaseInCirc},
      {"EaseOutCirc", &EaseOutCirc},
      {"EaseInOutCirc", &EaseInOutCirc},
      {"EaseOutInCirc", &EaseOutInCirc},
      {"EaseInBounce", &EaseInBounce},
      {"EaseOutBounce", &EaseOutBounce},
      {"EaseInOutBounce", &EaseInOutBounce},
      {"EaseOutInBounce", &EaseOutInBounce},
      {"EaseInBack", &EaseInBack},
      {"EaseOutBack", &EaseOutBack},
      {"EaseInOutBack", &EaseInOutBack},
      {"EaseOutInBack", &EaseOutInBack},
      {"EasePunch", &EasePunch},
      {"EaseInElastic", &EaseInElastic},
      {"EaseOutElastic", &EaseOutElastic},
      {"EaseInOutElastic", &EaseInOutElastic},
      {"EaseOutInElastic", &EaseOutInElastic},
      {"EaseShake", &EaseShake},
  };
  return all;
}

EaseFunction EaseFunc::GetFunction(const std::string& name) {
  const auto& all = AllFunctions();
  if (!name.empty()) {
    if (auto it = all.find(name); it != all.end()) return it->second;
  }
  return EaseFunction(&EaseLinear);
}

float EaseFunc::EaseLinear(float t) { return t; }

float EaseFunc::EaseInOutLinear(float t) {
  const float u = 2 * t;
  return u < 1 ? u : 2 - u;
}

float EaseFunc::EaseSpring(float t) {
  // Beyond 1 the base 1 - c would be negative, and std::pow with the exponent 2.2 would give NaN.
  const float c = std::clamp(t, 0.0f, 1.0f);
  return (1 + 1.2f * (1 - c)) * (c + std::sin(kPi * c * (0.2f + 2.5f * c * c * c)) * std::pow(1 - c, 2.2f));
}

float EaseFunc::EaseInQuad(float t) { return t * t; }
// Equal to 1 - (1 - t)^2: 0.5 gives 0.75.
float EaseFunc::EaseOutQuad(float t) { return -t * (t - 2); }
float EaseFunc::EaseInOutQuad(float t) {
  const float u = 2 * t;
  if (u < 1) return 0.5f * u * u;
  // At t = 0.75, u = 1.5 gives -0.5 * (0.5 * -1.5 - 1) = 0.875.
  return -0.5f * ((u - 1) * (u - 3) - 1);
}
float EaseFunc::EaseOutInQuad(float t) { return OutIn<&EaseOutQuad, &EaseInQuad>(t); }

float EaseFunc::EaseInCubic(float t) { return t * t * t; }
float EaseFunc::EaseOutCubic(float t) {
  const float v = t - 1;
  return v * v * v + 1;
}
float EaseFunc::EaseInOutCubic(float t) {
  const float u = 2 * t;
  if (u < 1) return 0.5f * u * u * u;
  const float w = u - 2;
  return 0.5f * (w * w * w + 2);
}
float EaseFunc::EaseOutInCubic(float t) { return OutIn<&EaseOutCubic, &EaseInCubic>(t); }

float EaseFunc::EaseInQuart(float t) { return t * t * t * t; }
float EaseFunc::EaseOutQuart(float t) {
  const float v = t - 1;
  // An even power loses the sign of v, so it is subtracted from 1, where the cubic and quintic add
  // theirs.
  return -(v * v * v * v - 1);
}
float EaseFunc::EaseInOutQuart(float t) {
  const float u = 2 * t;
  if (u < 1) return 0.5f * u * u * u * u;
  const float w = u - 2;
  return -0.5f * (w * w * w * w - 2);
}
float EaseFunc::EaseOutInQuart(float t) { return OutIn<&EaseOutQuart, &EaseInQuart>(t); }

float EaseFunc::EaseInQuint(float t) { return t * t * t * t * t; }
float EaseFunc::EaseOutQuint(float t) {
  const float v = t - 1;
  return v * v * v * v * v + 1;
}
float EaseFunc::EaseInOutQuint(float t) {
  const float u = 2 * t;
  if (u < 1) return 0.5f * u * u * u * u * u;
  const float w = u - 2;
  return 0.5f * (w * w * w * w * w + 2);
}
float EaseFunc::EaseOutInQuint(float t) { return OutIn<&EaseOutQuint, &EaseInQuint>(t); }

float EaseFunc::EaseInSin(float t) { return 1 - std::cos(kHalfPi * t); }
float EaseFunc::EaseOutSin(float t) { return std::sin(kHalfPi * t); }
float EaseFunc::EaseInOutSin(float t) { return -0.5f * (std::cos(kPi * t) - 1); }
float EaseFunc::EaseOutInSin(float t) { return OutIn<&EaseOutSin, &EaseInSin>(t); }

// Without the test the curve would start at 2^-10, about 0.001, instead of 0.
float EaseFunc::EaseInExpo(float t) { return t == 0 ? 0 : Pow2(10 * t - 10); }
float EaseFunc::EaseOutExpo(float t) { return t == 1 ? 1 : 1 - Pow2(-10 * t); }
float EaseFunc::EaseInOutExpo(float t) {
  if (t == 0 || t == 1) return t;
  if (t < 0.5f) return 0.5f * Pow2(20 * t - 10);
  return 1 - 0.5f * Pow2(10 - 20 * t);
}
float EaseFunc::EaseOutInExpo(float t) { return OutIn<&EaseOutExpo, &EaseInExpo>(t); }

// Needs t within -1..1; beyond that the root is of a negative number and gives NaN.
float EaseFunc::EaseInCirc(float t) { return 1 - std::sqrt(1 - t * t); }
float EaseFunc::EaseOutCirc(float t) {
  const float v = t - 1;
  return std::sqrt(1 - v * v);
}
float EaseFunc::EaseInOutCirc(float t) {
  const float u = 2 * t;
  if (u < 1) return -0.5f * (std::sqrt(1 - u * u) - 1);
  const float w = u - 2;
  return 0.5f * (std::sqrt(1 - w * w) + 1);
}
float EaseFunc::EaseOutInCirc(float t) { return OutIn<&EaseOutCirc, &EaseInCirc>(t); }

// The out curve mirrored in both time and value.
float EaseFunc::EaseInBounce(float t) { return 1 - EaseOutBounce(1 - t); }
float EaseFunc::EaseOutBounce(float t) {
  // Each of the four arcs ends at 1: the limits are 4/11, 8/11 and 10/11, and 7.5625 * (4/11)^2 =
  // 1. The low points between are 0.75, 0.9375 and 0.984375, at the centres subtracted from t.
  if (t < 0.36363637f) return kBounce * t * t;
  if (t < 0.72727275f) {
    const float v = t - 0.54545456f;
    return kBounce * v * v + 0.75f;
  }
  if (t < 0.90909094f) {
    const float v = t - 0.8181818f;
    return kBounce * v * v + 0.9375f;
  }
  const float v = t - 0.95454544f;
  return kBounce * v * v + 0.984375f;
}
float EaseFunc::EaseInOutBounce(float t) {
  if (t < 0.5f) return 0.5f * EaseInBounce(2 * t);
  return 0.5f + 0.5f * EaseOutBounce(2 * t - 1);
}
float EaseFunc::EaseOutInBounce(float t) { return OutIn<&EaseOutBounce, &EaseInBounce>(t); }

// Dips below 0 until t is about 0.63: 0.5 gives 0.25 * (1.35079 - 1.70158), about -0.088. The two
// constants differ by 1, which makes it end at 1.
float EaseFunc::EaseInBack(float t) { return t * t * (kBackPlusOne * t - kBack); }
float EaseFunc::EaseOutBack(float t) {
  const float v = t - 1;
  return 1 + v * v * (kBackPlusOne * v + kBack);
}
float EaseFunc::EaseInOutBack(float t) {
  const float u = 2 * t;
  if (u < 1) return 0.5f * u * u * (kBackInOutPlusOne * u - kBackInOut);
  const float w = u - 2;
  return 0.5f * (w * w * (kBackInOutPlusOne * w + kBackInOut) + 2);
}
float EaseFunc::EaseOutInBack(float t) { return OutIn<&EaseOutBack, &EaseInBack>(t); }

float EaseFunc::EasePunch(float t) {
  if (t == 0 || t == 1) return 0;
  // The sine repeats every 0.3 of t under a decaying amplitude: t = 0.075 gives 2^-0.75, about
  // 0.59.
  return Pow2(-10 * t) * std::sin(kTwoPi * t / 0.3f);
}

float EaseFunc::EaseInElastic(float t) {
  if (t == 0 || t == 1) return t;
  return -Pow2(10 * t - 10) * std::sin((10 * t - 10.75f) * kElastic);
}
float EaseFunc::EaseOutElastic(float t) {
  if (t == 0 || t == 1) return t;
  // First reaches 1 at t = 0.075, where the sine is 0, then overshoots to about 1.35 at t = 0.15.
  return Pow2(-10 * t) * std::sin((10 * t - 0.75f) * kElastic) + 1;
}
float EaseFunc::EaseInOutElastic(float t) {
  if (t == 0 || t == 1) return t;
  // At t = 0.5 the sine is about -1 in both halves, so both give 0.5 and the curve has no jump.
  if (t < 0.5f) return -0.5f * Pow2(20 * t - 10) * std::sin((20 * t - 11.125f) * kElasticInOut);
  return 0.5f * Pow2(10 - 20 * t) * std::sin((20 * t - 11.125f) * kElasticInOut) + 1;
}
float EaseFunc::EaseOutInElastic(float t) { return OutIn<&EaseOutElastic, &EaseInElastic>(t); }

float EaseFunc::EaseShake(float t) {
  if (t == 0) return 0;
  // Five full swings, shrinking linearly to 0: t = 0.05 gives 0.95.
  return (1 - t) * std::sin(10 * kPi * t);
}

}  // namespace qv::UAnimation
