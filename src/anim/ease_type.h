// The designers' ease family, chosen through ease selectors: 34 functions that give the values
// of their namesakes in EaseFunc (the sine eases are named "Sine" here), except that the
// exponentials have no end guards (EaseInExpo(0) is 2^-10) and the elastics are written with a
// period of 0.3 and a phase of 0.075. No out-in forms and no in-out elastic. Pure functions.
#pragma once

#include "anim/ease_func.h"

namespace qv::UAnimation {

class EaseType {
 public:
  static constexpr auto EaseLinear = &EaseFunc::EaseLinear;
  static constexpr auto EaseInOutLinear = &EaseFunc::EaseInOutLinear;
  static constexpr auto EaseSpring = &EaseFunc::EaseSpring;
  static constexpr auto EaseInQuad = &EaseFunc::EaseInQuad;
  static constexpr auto EaseOutQuad = &EaseFunc::EaseOutQuad;
  static constexpr auto EaseInOutQuad = &EaseFunc::EaseInOutQuad;
  static constexpr auto EaseInCubic = &EaseFunc::EaseInCubic;
  static constexpr auto EaseOutCubic = &EaseFunc::EaseOutCubic;
  static constexpr auto EaseInOutCubic = &EaseFunc::EaseInOutCubic;
  static constexpr auto EaseInQuart = &EaseFunc::EaseInQuart;
  static constexpr auto EaseOutQuart = &EaseFunc::EaseOutQuart;
  static constexpr auto EaseInOutQuart = &EaseFunc::EaseInOutQuart;
  static constexpr auto EaseInQuint = &EaseFunc::EaseInQuint;
  static constexpr auto EaseOutQuint = &EaseFunc::EaseOutQuint;
  static constexpr auto EaseInOutQuint = &EaseFunc::EaseInOutQuint;
  static constexpr auto EaseInSine = &EaseFunc::EaseInSin;
  static constexpr auto EaseOutSine = &EaseFunc::EaseOutSin;
  static constexpr auto EaseInOutSine = &EaseFunc::EaseInOutSin;
  // 2^(10(t - 1)): 0.0009765625 at t = 0.
  static float EaseInExpo(float t);
  // 1 - 2^(-10t): 0.9990234375 at t = 1.
  static float EaseOutExpo(float t);
  // 0.00048828125 at t = 0, 0.99951171875 at t = 1.
  static float EaseInOutExpo(float t);
  static constexpr auto EaseInCirc = &EaseFunc::EaseInCirc;
  static constexpr auto EaseOutCirc = &EaseFunc::EaseOutCirc;
  static constexpr auto EaseInOutCirc = &EaseFunc::EaseInOutCirc;
  static constexpr auto EaseInBounce = &EaseFunc::EaseInBounce;
  static constexpr auto EaseOutBounce = &EaseFunc::EaseOutBounce;
  static constexpr auto EaseInOutBounce = &EaseFunc::EaseInOutBounce;
  static constexpr auto EaseInBack = &EaseFunc::EaseInBack;
  static constexpr auto EaseOutBack = &EaseFunc::EaseOutBack;
  static constexpr auto EaseInOutBack = &EaseFunc::EaseInOutBack;
  static constexpr auto EasePunch = &EaseFunc::EasePunch;
  static float EaseInElastic(float t);
  static float EaseOutElastic(float t);
  static constexpr auto EaseShake = &EaseFunc::EaseShake;
};

}  // namespace qv::UAnimation
