// A camera image effect that blurs the rendered picture (behind a modal page, for instance):
// a four-tap downsample to half size, then `iterations` four-tap cone passes whose tap offsets
// alternate between 0.5 - blurSpread and 0.5 + blurSpread texels, then a copy to the
// destination. All instances of an engine share one material made from their blur shader; it
// is destroyed when the last enabled instance is disabled and made again on the next use.
// Main thread only.
#pragma once

#include "engine/assets/material.h"
#include "engine/assets/shader.h"
#include "engine/core/component.h"
#include "engine/ui/camera/camera.h"

namespace qv {

class UIBlurEffect : public engine::Behaviour, public engine::IImageEffect {
 public:
  // Number of blur passes.
  int iterations = 3;
  float blurSpread = 0.6f;
  engine::Ref<engine::Shader> blurShader;

  // Disables the component without a (supported) blur shader.
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnRenderImage(engine::RenderTexture* source, engine::RenderTexture* destination) override;

  // The shared material, made from blurShader when there is none; null without a shader.
  engine::Material* material();

 private:
  // A four-tap blit at (-1, -1), (-1, 1), (1, 1), (1, -1).
  void DownSample4x(engine::RenderTexture* source, engine::RenderTexture* destination);
  void FourTapCone(engine::RenderTexture* source, engine::RenderTexture* destination, int iteration);

  bool counted_ = false;  // among the enabled users of the shared material
};

}  // namespace qv
