/*
 * Setters only store the value and ask for a new masking pass; GetModifiedMaterial then writes it
 * to the material.
 */
#include "ui/effects/ui_mask_image.h"

#include "ui/effects/mask_material.h"

namespace qv {

void UIMaskImage::Start() { UseMaskShader(*this, "UI/UI-Mask"); }

void UIMaskImage::set_offset(engine::Vector2 value) {
  if (value == _offset) return;
  _offset = value;
  RecalculateMasking();
}

void UIMaskImage::set_scale(engine::Vector2 value) {
  if (value == _scale) return;
  _scale = value;
  RecalculateMasking();
}

engine::Material* UIMaskImage::GetModifiedMaterial(engine::Material* baseMaterial) {
  engine::Material* own = CopyMaskingMaterial(_modifiedMaterial, Image::GetModifiedMaterial(baseMaterial));
  if (own == nullptr) return nullptr;
  // Comes after the copy, which brings in the masking material's own properties and would
  // overwrite these values.
  own->SetTextureOffset("_Mask", _offset);
  own->SetTextureScale("_Mask", _scale);
  return own;
}

}  // namespace qv
