// A data asset holding an editable curve that serves as an ease: progress = curve(t).
// Main thread only, like every asset.
#pragma once

#include <string_view>

#include "anim/ease_func.h"
#include "engine/assets/resources.h"
#include "engine/core/animation_curve.h"

namespace qv::UAnimation {

class EaseCurve final : public engine::DataAsset {
 public:
  static constexpr std::string_view kAssetKind = "data";

  engine::AnimationCurve curve;

  float Ease(float t) const { return curve.Evaluate(t); }
  // An ease function that evaluates this asset's curve while the asset lives (linear after).
  EaseFunction AsEaseFunction();

 protected:
  void Read(const nlohmann::json& document) override { ReadField(document, "curve", curve); }
  void Write(nlohmann::json& document) const override { document["curve"] = curve; }
};

}  // namespace qv::UAnimation
