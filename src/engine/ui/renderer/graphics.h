// Drawing textures into render textures with a material: what camera image effects use. The
// source is the material's "_MainTex" for the draw; each destination pixel gets the material's
// program at its texture coordinate (a multi-tap blit averages the program at several offsets,
// in texels of the source). Destination pixels are replaced, not blended. Main thread only.
#pragma once

#include <initializer_list>

#include "engine/assets/material.h"
#include "engine/assets/texture.h"
#include "engine/core/math.h"
#include "engine/ui/camera/render_texture.h"

namespace engine {

struct Graphics {
  // Copies (scaling with bilinear sampling) `source` into `destination` through `material`
  // (none: a plain copy). A missing destination draws nothing (logged).
  static void Blit(const Texture* source, RenderTexture* destination, const Material* material = nullptr);
  // The average of the material's program at each offset.
  static void BlitMultiTap(const Texture* source, RenderTexture* destination, const Material* material,
                           std::initializer_list<Vector2> offsets);
};

}  // namespace engine
