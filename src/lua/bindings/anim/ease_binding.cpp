// UAnimation.Tween.EaseFunc, UAnimation.EaseType, UAnimation.EaseCurve and UAnimation.CustomEase:
// the ease functions by name and as functions of their own, curve assets as eases and the
// replaceable curve loader. Ease functions reach scripts as callbacks of the ease function
// type (UAnimation.Tween.EaseFunction), which Tween.Ease takes back as they are.
#include "anim/custom_ease.h"
#include "anim/ease_curve.h"
#include "anim/ease_func.h"
#include "anim/ease_type.h"
#include "engine/assets/resources.h"
#include "engine/luart/lua_class.h"
#include "lua/bindings/anim/anim_bindings.h"
#include "lua/bindings/delegation/lua_delegation.h"

namespace qv {

namespace {

using UAnimation::CustomEase;
using UAnimation::EaseCurve;
using UAnimation::EaseFunc;
using UAnimation::EaseFunction;
using UAnimation::EaseType;

// Curve assets are engine objects, so a script's constructor call goes through Resources rather
// than through LuaConstruct, which the two plain ease classes use.
EaseCurve* NewEaseCurve() { return engine::Resources::CreateInstance<EaseCurve>(); }
// Returns the curve by value: a script gets an AnimationCurve of its own and should assign it back
// to `curve` after a change to be sure that the asset takes it.
engine::AnimationCurve Curve(EaseCurve& self) { return self.curve; }
// Replaces the whole curve. The argument is already this function's own, so it is moved into the
// asset rather than copied a second time.
void SetCurve(EaseCurve& self, engine::AnimationCurve curve) { self.curve = std::move(curve); }

}  // namespace

// Each ease is named twice, as the C++ template argument and as the string scripts look up. The
// compiler checks only the first, so a mistyped string shows up only when a script misses the
// name, and renaming the C++ side alone leaves scripts working. A new ease needs its own line
// here, and another in EaseType's list if it is to be known there.
void Lua_UAnimation_Tween_EaseFunc::reg(lua_State* L) {
  // Registered ahead of the class whose GetFunction hands out values of this type. It gets no
  // constructor and no members here: scripts receive such callbacks and pass them on.
  engine::LuaClass<EaseFunction>(L, "UAnimation.Tween.EaseFunction");
  // GetFunction stands apart from the entries after it: it hands out an ease function on request,
  // while each of those publishes one ease under a fixed name.
  engine::LuaClass<EaseFunc>(L, "UAnimation.Tween.EaseFunc")
      .Constructor<&engine::LuaConstruct<EaseFunc>>()
      .Static<&EaseFunc::GetFunction>("GetFunction")
      .Static<EaseFunc::EaseLinear>("EaseLinear")
      .Static<EaseFunc::EaseInOutLinear>("EaseInOutLinear")
      .Static<EaseFunc::EaseSpring>("EaseSpring")
      .Static<EaseFunc::EaseInQuad>("EaseInQuad")
      .Static<EaseFunc::EaseOutQuad>("EaseOutQuad")
      .Static<EaseFunc::EaseInOutQuad>("EaseInOutQuad")
      .Static<EaseFunc::EaseOutInQuad>("EaseOutInQuad")
      .Static<EaseFunc::EaseInCubic>("EaseInCubic")
      .Static<EaseFunc::EaseOutCubic>("EaseOutCubic")
      .Static<EaseFunc::EaseInOutCubic>("EaseInOutCubic")
      .Static<EaseFunc::EaseOutInCubic>("EaseOutInCubic")
      .Static<EaseFunc::EaseInQuart>("EaseInQuart")
      .Static<EaseFunc::EaseOutQuart>("EaseOutQuart")
      .Static<EaseFunc::EaseInOutQuart>("EaseInOutQuart")
      .Static<EaseFunc::EaseOutInQuart>("EaseOutInQuart")
      .Static<EaseFunc::EaseInQuint>("EaseInQuint")
      .Static<EaseFunc::EaseOutQuint>("EaseOutQuint")
      .Static<EaseFunc::EaseInOutQuint>("EaseInOutQuint")
      .Static<EaseFunc::EaseOutInQuint>("EaseOutInQuint")
      .Static<EaseFunc::EaseInSin>("EaseInSin")
      .Static<EaseFunc::EaseOutSin>("EaseOutSin")
      .Static<EaseFunc::EaseInOutSin>("EaseInOutSin")
      .Static<EaseFunc::EaseOutInSin>("EaseOutInSin")
      .Static<EaseFunc::EaseInExpo>("EaseInExpo")
      .Static<EaseFunc::EaseOutExpo>("EaseOutExpo")
      .Static<EaseFunc::EaseInOutExpo>("EaseInOutExpo")
      .Static<EaseFunc::EaseOutInExpo>("EaseOutInExpo")
      .Static<EaseFunc::EaseInCirc>("EaseInCirc")
      .Static<EaseFunc::EaseOutCirc>("EaseOutCirc")
      .Static<EaseFunc::EaseInOutCirc>("EaseInOutCirc")
      .Static<EaseFunc::EaseOutInCirc>("EaseOutInCirc")
      .Static<EaseFunc::EaseInBounce>("EaseInBounce")
      .Static<EaseFunc::EaseOutBounce>("EaseOutBounce")
      .Static<EaseFunc::EaseInOutBounce>("EaseInOutBounce")
      .Static<EaseFunc::EaseOutInBounce>("EaseOutInBounce")
      .Static<EaseFunc::EaseInBack>("EaseInBack")
      .Static<EaseFunc::EaseOutBack>("EaseOutBack")
      .Static<EaseFunc::EaseInOutBack>("EaseInOutBack")
      .Static<EaseFunc::EaseOutInBack>("EaseOutInBack")
      .Static<EaseFunc::EasePunch>("EasePunch")
      .Static<EaseFunc::EaseInElastic>("EaseInElastic")
      .Static<EaseFunc::EaseOutElastic>("EaseOutElastic")
      .Static<EaseFunc::EaseInOutElastic>("EaseInOutElastic")
      .Static<EaseFunc::EaseOutInElastic>("EaseOutInElastic")
      .Static<EaseFunc::EaseShake>("EaseShake");
}

// Shorter than the EaseFunc list, so the names are not interchangeable. The OutIn variants and
// EaseInOutElastic are absent here, and the sine eases are spelt "Sine" where EaseFunc has "Sin":
// a script writes EaseType.EaseInSine but EaseFunc.EaseInSin.
void Lua_UAnimation_EaseType::reg(lua_State* L) {
  engine::LuaClass<EaseType>(L, "UAnimation.EaseType")
      .Constructor<&engine::LuaConstruct<EaseType>>()
      .Static<EaseType::EaseLinear>("EaseLinear")
      .Static<EaseType::EaseInOutLinear>("EaseInOutLinear")
      .Static<EaseType::EaseSpring>("EaseSpring")
      .Static<EaseType::EaseInQuad>("EaseInQuad")
      .Static<EaseType::EaseOutQuad>("EaseOutQuad")
      .Static<EaseType::EaseInOutQuad>("EaseInOutQuad")
      .Static<EaseType::EaseInCubic>("EaseInCubic")
      .Static<EaseType::EaseOutCubic>("EaseOutCubic")
      .Static<EaseType::EaseInOutCubic>("EaseInOutCubic")
      .Static<EaseType::EaseInQuart>("EaseInQuart")
      .Static<EaseType::EaseOutQuart>("EaseOutQuart")
      .Static<EaseType::EaseInOutQuart>("EaseInOutQuart")
      .Static<EaseType::EaseInQuint>("EaseInQuint")
      .Static<EaseType::EaseOutQuint>("EaseOutQuint")
      .Static<EaseType::EaseInOutQuint>("EaseInOutQuint")
      .Static<EaseType::EaseInSine>("EaseInSine")
      .Static<EaseType::EaseOutSine>("EaseOutSine")
      .Static<EaseType::EaseInOutSine>("EaseInOutSine")
      .Static<EaseType::EaseInExpo>("EaseInExpo")
      .Static<EaseType::EaseOutExpo>("EaseOutExpo")
      .Static<EaseType::EaseInOutExpo>("EaseInOutExpo")
      .Static<EaseType::EaseInCirc>("EaseInCirc")
      .Static<EaseType::EaseOutCirc>("EaseOutCirc")
      .Static<EaseType::EaseInOutCirc>("EaseInOutCirc")
      .Static<EaseType::EaseInBounce>("EaseInBounce")
      .Static<EaseType::EaseOutBounce>("EaseOutBounce")
      .Static<EaseType::EaseInOutBounce>("EaseInOutBounce")
      .Static<EaseType::EaseInBack>("EaseInBack")
      .Static<EaseType::EaseOutBack>("EaseOutBack")
      .Static<EaseType::EaseInOutBack>("EaseInOutBack")
      .Static<EaseType::EasePunch>("EasePunch")
      .Static<EaseType::EaseInElastic>("EaseInElastic")
      .Static<EaseType::EaseOutElastic>("EaseOutElastic")
      .Static<EaseType::EaseShake>("EaseShake");
}

// Lets a script build an ease of its own: construct an EaseCurve, assign its `curve`, then call
// Ease or pass the object on. The base is named so that what is registered for engine::Object
// applies to curves as well.
void Lua_UAnimation_EaseCurve::reg(lua_State* L) {
  engine::LuaClass<EaseCurve>(L, "UAnimation.EaseCurve")
      .Base<engine::Object>()
      .Constructor<&NewEaseCurve>()
      .Method<&EaseCurve::Ease>("Ease")
      .Property<&Curve, &SetCurve>("curve");
}

// No constructor is registered, so scripts use this class through its two static members alone.
void Lua_UAnimation_CustomEase::reg(lua_State* L) {
  // The nullptr takes the getter's place, which makes `loader` write-only: a script can replace
  // the loader but not read the present one, so it cannot save it and put it back later. The
  // setter is built on the address of CustomEase::loader itself, so an assignment replaces the
  // loader for C++ callers too, not just for the script that made it.
  engine::LuaClass<CustomEase>(L, "UAnimation.CustomEase")
      .Static<&CustomEase::GetEaseFunc>("GetEaseFunc")
      .StaticProperty<nullptr, &LuaCallbackSlotSetter<&CustomEase::loader>>("loader");
}

}  // namespace qv
