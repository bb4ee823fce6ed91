// One fluent adder per common animation: each fetches (or makes) the tween's action of the right
// type, configures it and returns the tween, so a whole animation is one chain. Adders of the
// same action type configure the same action (MoveTo(t, a, b) then MoveTo(t, c) moves from a to
// c); GroupAlphaTo and ValueTo share the value action. Main thread only.
#pragma once

#include "anim/action_position.h"
#include "anim/action_value.h"
#include "anim/tween.h"
#include "engine/core/gameobject.h"
#include "engine/core/math.h"

namespace qv::UAnimation {

class TweenExt {
 public:
  // To `pos`; the start stays as configured (by default the position at Go).
  static Tween& MoveTo(Tween& tween, engine::Vector3 pos);
  static Tween& MoveTo(Tween& tween, engine::Vector3 from, engine::Vector3 to);
  // From one object's world position to another's, both read at Go (a null object leaves that
  // end as it was).
  static Tween& MoveTo(Tween& tween, engine::GameObject* objFrom, engine::GameObject* objTo);
  static Tween& ScaleTo(Tween& tween, engine::Vector3 scale);
  static Tween& ScaleTo(Tween& tween, engine::Vector3 from, engine::Vector3 to);
  // Euler angles in degrees.
  static Tween& RotateTo(Tween& tween, engine::Vector3 rotation);
  static Tween& RotateTo(Tween& tween, engine::Vector3 from, engine::Vector3 to);
  static Tween& ValueTo(Tween& tween, float from, float to, UAnimation::ValueTo::ValueCallback onValueUpdate);
  static Tween& Move(Tween& tween, engine::Vector3 delta);
  static Tween& GraphicColorTo(Tween& tween, engine::Color color);
  // Sets the canvas group's alpha to `from` at once.
  static Tween& GroupFadeTo(Tween& tween, float from, float to);
  // The canvas group's alpha through the value action; the group (added when missing) is set
  // to `from` at once.
  static Tween& GroupAlphaTo(Tween& tween, float from, float to);
  static Tween& AlphaTo(Tween& tween, float from, float to);
  static Tween& PathTo(Tween& tween, UAnimation::PathTo::PathFunction pathFunc);
  // Sets the fill amount to `from` at once.
  static Tween& ImageFill(Tween& tween, float from, float to);
  static Tween& Circle(Tween& tween, engine::Vector2 center, float radius, float fromDegree, float toDegree);
  static Tween& RectSize(Tween& tween, engine::Vector2 toSize);
  static Tween& AnchorTo(Tween& tween, engine::Vector2 to);
};

}  // namespace qv::UAnimation
