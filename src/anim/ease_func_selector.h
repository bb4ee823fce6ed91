// The ease a designer picked in the editor: a code function named "module/type/method" (a
// static ease of UAnimation.Tween.EaseFunc or UAnimation.EaseType in the main code module), or
// a curve asset. Designer data comes from bundles: a name that finds nothing is logged (unless
// only the method is missing) and gives linear. Main thread only.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "anim/ease_curve.h"
#include "anim/ease_func.h"
#include "engine/core/object.h"

namespace qv::UAnimation {

struct EaseFuncSelector {
  bool codeImplements = false;
  engine::Ref<EaseCurve> curve;
  std::string funcLongName;

  // The chosen ease; linear when nothing usable is chosen (never none).
  EaseFunction func() const;
  // Whether something is chosen: a code name, or a curve (in either mode).
  bool hasFunc() const { return (codeImplements && !funcLongName.empty()) || static_cast<bool>(curve); }
};

// JSON form, as designer data gives it: {"codeImplements": bool, "funcLongName": text} (a curve
// is an asset reference and not part of the text form).
void from_json(const nlohmann::json& j, EaseFuncSelector& selector);
void to_json(nlohmann::json& j, const EaseFuncSelector& selector);

}  // namespace qv::UAnimation
