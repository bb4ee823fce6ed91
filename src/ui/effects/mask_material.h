// What the mask images share: the image's material of the mask shader, and their own copy of
// the engine's masking material that carries the mask textures' offsets and scales.
#pragma once

#include <string_view>

#include "engine/assets/material.h"
#include "engine/ui/images/image.h"

namespace qv {

// Gives `image` a new material of `shaderName` unless its material already uses that shader.
void UseMaskShader(engine::Image& image, std::string_view shaderName);
// `own` (made once as a copy) with every property of `masking`; null for a null `masking`.
engine::Material* CopyMaskingMaterial(engine::Ref<engine::Material>& own, engine::Material* masking);

}  // namespace qv
