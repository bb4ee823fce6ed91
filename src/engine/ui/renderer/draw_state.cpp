/*
 * Flattens a material and an optional texture into one DrawState, so that the pixel loops read
 * plain fields instead of looking properties up by name. Clip settings are left at their defaults
 * for the caller to fill in.
 */
#include "engine/ui/renderer/draw_state.h"

#include <algorithm>
#include <string>

namespace engine::render {

DrawState DrawState::From(const Material* material, const Texture* texture) {
  DrawState s;
  // Without a material the defaults stand: UI program, white tint, no stencil test, all channels
  // written.
  if (material == nullptr) {
    s.main = Sampler::Of(texture);
    return s;
  }
  const Shader* shader = material->shader();
  s.program = shader ? shader->program() : ShaderProgram::UIDefault;
  // A texture passed in wins over the material's own.
  s.main = Sampler::Of(texture ? texture : material->mainTexture());
  const Color c = material->color();
  s.tint = {c.r, c.g, c.b, c.a};
  s.grey = material->IsKeywordEnabled("UI_GREY");
  s.glow = material->IsKeywordEnabled("UI_GLOW");
  s.alphaFlag = material->IsKeywordEnabled("ALPHA_FLAG");
  s.glowFactor = material->HasProperty("_GlowFactor") ? material->GetFloat("_GlowFactor") : 1.f;
  s.greyAmount = std::clamp(material->GetFloat("_Grey"), 0.f, 1.f);
  s.alpha = Sampler::Of(material->GetTexture("_AlphaTex"));
  auto mask = [&](const std::string& name) {
    Sampler m = Sampler::Of(material->GetTexture(name));
    const Vector2 offset = material->GetTextureOffset(name), scale = material->GetTextureScale(name);
    m.offsetU = offset.x;
    m.offsetV = offset.y;
    m.scaleU = scale.x;
    m.scaleV = scale.y;
    return m;
  };
  if (s.program == ShaderProgram::Mask) {
    s.masks[0] = mask("_Mask");
    s.maskCount = 1;
  } else if (s.program == ShaderProgram::MultiMask) {
    for (int i = 0; i < static_cast<int>(s.masks.size()); ++i) {
      const std::string name = "_Mask_" + std::to_string(i + 1);
      // Masks must be numbered without a gap: with only _Mask_1 and _Mask_3 present, maskCount
      // ends at 1 and the third is not read.
      if (!material->HasProperty(name)) break;
      s.masks[static_cast<size_t>(i)] = mask(name);
      s.maskCount = i + 1;
    }
  }
  if (material->HasProperty("_StencilComp")) {
    s.stencil.compare = material->GetInt("_StencilComp");
    s.stencil.ref = material->GetInt("_Stencil");
    s.stencil.readMask = material->GetInt("_StencilReadMask");
    s.stencil.writeMask = material->GetInt("_StencilWriteMask");
    s.stencil.pass = material->GetInt("_StencilOp");
    // Compare 0 switches the stencil off, as does a material without _StencilComp.
    s.stencil.enabled = s.stencil.compare != 0;
  }
  if (material->HasProperty("_ColorMask")) s.colorMask = material->GetInt("_ColorMask");
  return s;
}

}  // namespace engine::render
