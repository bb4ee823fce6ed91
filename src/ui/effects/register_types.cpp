/*
 * Ties the names used in stored data to the effect types and their settings. A Property entry goes
 * through a setter, and so through its change check or refresh; a Field entry writes the member
 * directly and marks nothing dirty. Renaming a string here cuts off data saved under it.
 */
#include "ui/effects/register_types.h"

#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/reflection.h"
#include "ui/effects/ui_blur_effect.h"
#include "ui/effects/ui_color_blend.h"
#include "ui/effects/ui_color_gradient.h"
#include "ui/effects/ui_effect.h"
#include "ui/effects/ui_effect_group.h"
#include "ui/effects/ui_mask_image.h"
#include "ui/effects/ui_multi_mask_image.h"
#include "ui/effects/ui_non_rectangular_image.h"
#include "ui/effects/ui_text_outline.h"

namespace qv {

void RegisterUIEffectTypes() {
  using engine::TypeRegistry;
  using QuorvanUI::UIColorBlend;
  using QuorvanUI::UIColorGradient;
  TypeRegistry::Register<UIEffect>("UIEffect")
      .Property("_enableGrey", &UIEffect::set_enableGrey)
      .Property("_enableGlow", &UIEffect::set_enableGlow)
      .Property("_glow", &UIEffect::set_glow);
  // syncAllChildGroup is a plain field, so turning it on pushes nothing by itself; the next
  // changed value does.
  TypeRegistry::Register<UIEffectGroup>("UIEffectGroup")
      .Property("_enableGrey", &UIEffectGroup::set_enableGrey)
      .Property("_enableGlow", &UIEffectGroup::set_enableGlow)
      .Field("_syncAllChildGroup", &UIEffectGroup::syncAllChildGroup)
      .Field("_syncAllChildGlowFactor", &UIEffectGroup::syncAllChildGlowFactor)
      .Property("_glowFactor", &UIEffectGroup::set_glowFactor);
  // The registered name carries the inner namespace, while types directly in qv go by their bare
  // name.
  TypeRegistry::Register<UIColorBlend>("QuorvanUI.UIColorBlend")
      .Property("_blendMode", &UIColorBlend::set_blendMode)
      .Property("_color", &UIColorBlend::set_color);
  TypeRegistry::Register<UIColorGradient>("QuorvanUI.UIColorGradient")
      .Property("_meshType", &UIColorGradient::set_meshType)
      .Property("_direction", &UIColorGradient::set_direction)
      .Property("_colorTop", &UIColorGradient::set_colorTop)
      .Property("_colorBottom", &UIColorGradient::set_colorBottom)
      .Property("_colorLeft", &UIColorGradient::set_colorLeft)
      .Property("_colorRight", &UIColorGradient::set_colorRight);
  TypeRegistry::Register<UITextOutLine>("UITextOutLine")
      .Field("outlineColor", &UITextOutLine::outlineColor)
      .Field("outlineWidth", &UITextOutLine::outlineWidth);
  TypeRegistry::Register<UIBlurEffect>("UIBlurEffect")
      .Field("iterations", &UIBlurEffect::iterations)
      .Field("blurSpread", &UIBlurEffect::blurSpread)
      .Custom("blurShader", [](UIBlurEffect& blur, const nlohmann::json& v, engine::RefResolver&) {
        // The data holds the shader's name, so it is looked up here; a value that is not a string
        // makes get throw. If the lookup gives null, Start disables the effect.
        blur.blurShader = engine::Shader::Find(v.get<std::string>());
      });
  // The mask images are images: they read the image's own fields beside theirs.
  TypeRegistry::Register<UIMaskImage>("UIMaskImage")
      .Inherits("Image")
      .Property("_offset", &UIMaskImage::set_offset)
      .Property("_scale", &UIMaskImage::set_scale);
  // Awake sizes the mask lists from _maskCount, so the field has to be filled before Awake runs.
  TypeRegistry::Register<UIMultiMaskImage>("UIMultiMaskImage")
      .Inherits("Image")
      .Field("_maskCount", &UIMultiMaskImage::_maskCount)
      .Field("_shaderName", &UIMultiMaskImage::_shaderName);
  TypeRegistry::Register<UINonRectangularImage>("UINonRectangularImage").Inherits("Image");
}

}  // namespace qv
