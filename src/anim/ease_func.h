// Named ease functions: a normalised time t (normally 0..1) to an animation progress (0 at the
// start, 1 at the end, possibly overshooting). `EaseFunc` holds the 45 of the tween component
// and a look-up by name; EaseType (ease_type.h) is the designers' second family. All are pure
// functions in single precision; the constants are the single-precision values the curves are
// known by. Main thread only (the name table fills lazily, without locks).
#pragma once

#include <map>
#include <string>

#include "services/queue/callback.h"

namespace qv::UAnimation {

struct EaseFunctionTag;
// What a tween holds as its ease: float -> float. A callback type of its own, so that scripts
// hand ease functions back and forth as one kind of value.
using EaseFunction = Callback<float(float), EaseFunctionTag>;

class EaseFunc {
 public:
  // Name -> function of the 45 below, filled by the first GetFunction.
  static std::map<std::string, EaseFunction>& AllFunctions();
  // The function of that exact (case-sensitive) name; linear for an empty or unknown name.
  static EaseFunction GetFunction(const std::string& name);

  static float EaseLinear(float t);
  // Rises to 1 at t = 0.5 and falls back to 0.
  static float EaseInOutLinear(float t);
  static float EaseSpring(float t);
  static float EaseInQuad(float t);
  static float EaseOutQuad(float t);
  static float EaseInOutQuad(float t);
  static float EaseOutInQuad(float t);
  static float EaseInCubic(float t);
  static float EaseOutCubic(float t);
  static float EaseInOutCubic(float t);
  static float EaseOutInCubic(float t);
  static float EaseInQuart(float t);
  static float EaseOutQuart(float t);
  static float EaseInOutQuart(float t);
  static float EaseOutInQuart(float t);
  static float EaseInQuint(float t);
  static float EaseOutQuint(float t);
  static float EaseInOutQuint(float t);
  static float EaseOutInQuint(float t);
  static float EaseInSin(float t);
  static float EaseOutSin(float t);
  static float EaseInOutSin(float t);
  static float EaseOutInSin(float t);
  // The exponentials and elastics are exact at t = 0 and t = 1.
  static float EaseInExpo(float t);
  static float EaseOutExpo(float t);
  static float EaseInOutExpo(float t);
  static float EaseOutInExpo(float t);
  static float EaseInCirc(float t);
  static float EaseOutCirc(float t);
  static float EaseInOutCirc(float t);
  static float EaseOutInCirc(float t);
  static float EaseInBounce(float t);
  static float EaseOutBounce(float t);
  static float EaseInOutBounce(float t);
  static float EaseOutInBounce(float t);
  static float EaseInBack(float t);
  static float EaseOutBack(float t);
  static float EaseInOutBack(float t);
  static float EaseOutInBack(float t);
  // An offset that starts and ends at 0, not a progress.
  static float EasePunch(float t);
  static float EaseInElastic(float t);
  static float EaseOutElastic(float t);
  static float EaseInOutElastic(float t);
  static float EaseOutInElastic(float t);
  // An offset that starts and ends at 0, not a progress.
  static float EaseShake(float t);
};

}  // namespace qv::UAnimation
