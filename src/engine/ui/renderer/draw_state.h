// Everything one draw needs, resolved from a material and a canvas renderer before the inner
// loops run: the program, its textures, keyword switches and values, the tint, the stencil
// test, the channels written and the clip rectangle. Internal to the renderer.
#pragma once

#include <array>

#include "engine/assets/material.h"
#include "engine/assets/shader.h"
#include "engine/core/rect.h"
#include "engine/ui/renderer/sampling.h"

namespace engine::render {

struct StencilState {
  bool enabled = false;
  int ref = 0, readMask = 255, writeMask = 255;
  int compare = 8;  // CompareFunction; 8 always
  int pass = 0;     // StencilOp applied where the test passes
};

struct DrawState {
  ShaderProgram program = ShaderProgram::UIDefault;
  Sampler main;
  Sampler alpha;                 // "_AlphaTex" (ETC1 and the advanced ALPHA_FLAG)
  std::array<Sampler, 4> masks;  // "_Mask" or "_Mask_1" ...
  int maskCount = 0;
  bool grey = false, glow = false, alphaFlag = false;
  float glowFactor = 1;
  float greyAmount = 0;  // "_Grey", clamped to 0..1
  Rgba tint{1, 1, 1, 1};
  StencilState stencil;
  int colorMask = 15;  // ColorWriteMask bits
  bool clip = false;
  Rect clipRect;
  float softnessX = 0, softnessY = 0;

  // The state of `material` (null: the default UI shader), drawing `texture` when it is set,
  // else the material's main texture.
  static DrawState From(const Material* material, const Texture* texture);
};

}  // namespace engine::render
