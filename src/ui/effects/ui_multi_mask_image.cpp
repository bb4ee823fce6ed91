/*
 * Keeps two parallel lists, sized in Awake and indexed by mask. The setters change one entry and
 * request a new masking pass, in which GetModifiedMaterial writes all entries to the material.
 */
#include "ui/effects/ui_multi_mask_image.h"

#include <algorithm>

#include "ui/effects/mask_material.h"

namespace qv {

void UIMultiMaskImage::Awake() {
  Image::Awake();
  // A negative count becomes 0, since the cast would turn it into a huge size.
  const size_t n = static_cast<size_t>(std::max(0, _maskCount));
  _offsetList.assign(n, {0, 0});
  _scaleList.assign(n, {1, 1});
}

void UIMultiMaskImage::Start() { UseMaskShader(*this, _shaderName); }

bool UIMultiMaskImage::Store(std::vector<engine::Vector2>& list, int index, float x, float y) {
  if (index < 0 || static_cast<size_t>(index) >= list.size()) return false;
  engine::Vector2& stored = list[static_cast<size_t>(index)];
  // For a stored (0, 0.5), the input (0.25, kKeep) gives (0.25, 0.5).
  const engine::Vector2 value{x == kKeep ? stored.x : x, y == kKeep ? stored.y : y};
  if (value == stored) return false;
  stored = value;
  return true;
}

void UIMultiMaskImage::SetMaskOffset(int index, float offsetX, float offsetY) {
  if (Store(_offsetList, index, offsetX, offsetY)) RecalculateMasking();
}

void UIMultiMaskImage::SetMaskScale(int index, float scaleX, float scaleY) {
  if (Store(_scaleList, index, scaleX, scaleY)) RecalculateMasking();
}

engine::Material* UIMultiMaskImage::GetModifiedMaterial(engine::Material* baseMaterial) {
  engine::Material* own = CopyMaskingMaterial(_modifiedMaterial, Image::GetModifiedMaterial(baseMaterial));
  if (own == nullptr) return nullptr;
  for (size_t i = 0; i < _offsetList.size(); ++i) {
    // Texture names count from 1: index 0 is "_Mask_1".
    const std::string name = "_Mask_" + std::to_string(i + 1);
    own->SetTextureOffset(name, _offsetList[i]);
    own->SetTextureScale(name, _scaleList[i]);
  }
  return own;
}

}  // namespace qv
