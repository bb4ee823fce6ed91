/*
 * The mask images call the first function from Start and the second from their
 * GetModifiedMaterial.
 */
#include "ui/effects/mask_material.h"

#include <string>

#include "engine/assets/asset_store.h"

namespace qv {

void UseMaskShader(engine::Image& image, std::string_view shaderName) {
  engine::Material* m = image.material();
  if (m != nullptr && m->shaderName() == shaderName) return;
  image.set_material(engine::NewAsset<engine::Material>(std::string(shaderName), shaderName));
}

engine::Material* CopyMaskingMaterial(engine::Ref<engine::Material>& own, engine::Material* masking) {
  if (masking == nullptr) return nullptr;
  if (!own) own = engine::NewAsset<engine::Material>(*masking);
  // Copied on every call, since `masking` may have changed since `own` was made; callers set mask
  // offsets and scales afterwards.
  own->CopyPropertiesFromMaterial(*masking);
  return own.get();
}

}  // namespace qv
