/*
 * Turns a designer's choice into a callable ease. The selector picks the mode; in code mode the
 * stored name is split at its slashes and looked up in one of two tables, the shared one of
 * EaseFunc or a private one for EaseType. A failed look-up ends in linear, and whether an error is
 * logged depends on which part of the name failed.
 */
#include "anim/ease_func_selector.h"

#include <map>
#include <string_view>

#include "anim/code_modules.h"
#include "anim/ease_type.h"
#include "engine/core/log.h"

namespace qv::UAnimation {

namespace {

using Ease = float (*)(float);

// The names differ from EaseFunc's: the sine family ends in Sine here and Sin there, and there are
// no out-in forms. A name found only in the other family therefore runs linear.
const std::map<std::string, Ease, std::less<>>& EaseTypeFunctions() {
  static const std::map<std::string, Ease, std::less<>> all = {
      {"EaseLinear", EaseType::EaseLinear},
      {"EaseInOutLinear", EaseType::EaseInOutLinear},
      {"EaseSpring", EaseType::EaseSpring},
      {"EaseInQuad", EaseType::EaseInQuad},
      {"EaseOutQuad", EaseType::EaseOutQuad},
      {"EaseInOutQuad", EaseType::EaseInOutQuad},
      {"EaseInCubic", EaseType::EaseInCubic},
      {"EaseOutCubic", EaseType::EaseOutCubic},
      {"EaseInOutCubic", EaseType::EaseInOutCubic},
      {"EaseInQuart", EaseType::EaseInQuart},
      {"EaseOutQuart", EaseType::EaseOutQuart},
      {"EaseInOutQuart", EaseType::EaseInOutQuart},
      {"EaseInQuint", EaseType::EaseInQuint},
      {"EaseOutQuint", EaseType::EaseOutQuint},
      {"EaseInOutQuint", EaseType::EaseInOutQuint},
      {"EaseInSine", EaseType::EaseInSine},
      {"EaseOutSine", EaseType::EaseOutSine},
      {"EaseInOutSine", EaseType::EaseInOutSine},
      {"EaseInExpo", EaseType::EaseInExpo},
      {"EaseOutExpo", EaseType::EaseOutExpo},
      {"EaseInOutExpo", EaseType::EaseInOutExpo},
      {"EaseInCirc", EaseType::EaseInCirc},
      {"EaseOutCirc", EaseType::EaseOutCirc},
      {"EaseInOutCirc", EaseType::EaseInOutCirc},
      {"EaseInBounce", EaseType::EaseInBounce},
      {"EaseOutBounce", EaseType::EaseOutBounce},
      {"EaseInOutBounce", EaseType::EaseInOutBounce},
      {"EaseInBack", EaseType::EaseInBack},
      {"EaseOutBack", EaseType::EaseOutBack},
      {"EaseInOutBack", EaseType::EaseInOutBack},
      {"EasePunch", EaseType::EasePunch},
      {"EaseInElastic", EaseType::EaseInElastic},
      {"EaseOutElastic", EaseType::EaseOutElastic},
      {"EaseShake", EaseType::EaseShake},
  };
  return all;
}

EaseFunction Linear() { return EaseFunction(&EaseFunc::EaseLinear); }

// The code function of "module/type/method"; linear, with an error line, when the name does not
// have three parts or names no module or type of ours; silently linear for a missing method.
EaseFunction CodeFunction(const std::string& longName) {
  const size_t first = longName.find('/');
  // With no first slash npos is passed on, so the one test below covers both missing slashes.
  const size_t second = first == std::string::npos ? first : longName.find('/', first + 1);
  if (second == std::string::npos) {
    engine::Debug::LogError("ease function name is not module/type/method: " + longName);
    return Linear();
  }
  const std::string_view module = std::string_view(longName).substr(0, first);
  // For "Quorvan/UAnimation.EaseType/EaseInQuad" the slashes are at 7 and 27, so the type is the
  // 19 characters from 8.
  const std::string_view type = std::string_view(longName).substr(first + 1, second - first - 1);
  // Everything after the second slash, further slashes included.
  const std::string method = longName.substr(second + 1);
  if (module == kMainCodeModule && type == "UAnimation.Tween.EaseFunc") {
    const auto& all = EaseFunc::AllFunctions();
    const auto it = all.find(method);
    return it != all.end() ? it->second : Linear();
  }
  if (module == kMainCodeModule && type == "UAnimation.EaseType") {
    const auto& all = EaseTypeFunctions();
    const auto it = all.find(method);
    return it != all.end() ? EaseFunction(it->second) : Linear();
  }
  // Names in the first-pass module end here too, since both tables belong to the main one.
  engine::Debug::LogError("ease function type not found: " + longName);
  return Linear();
}

}  // namespace

EaseFunction EaseFuncSelector::func() const {
  // In code mode the curve is ignored, even when the name is empty.
  if (codeImplements) return funcLongName.empty() ? Linear() : CodeFunction(funcLongName);
  if (EaseCurve* c = curve.get()) return c->AsEaseFunction();
  return Linear();
}

void from_json(const nlohmann::json& j, EaseFuncSelector& selector) {
  // Missing keys give the defaults, but a key of the wrong type makes value throw; the curve is
  // left as it was.
  selector.codeImplements = j.value("codeImplements", false);
  selector.funcLongName = j.value("funcLongName", std::string());
}

void to_json(nlohmann::json& j, const EaseFuncSelector& selector) {
  j = {{"codeImplements", selector.codeImplements}, {"funcLongName", selector.funcLongName}};
}

}  // namespace qv::UAnimation
