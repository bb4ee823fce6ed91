/*
 * Makes a graphic act as a stencil mask for what lies below it. The graphic's base material is
 * swapped for one that also writes this mask's stencil bit, and a second material, set as the
 * renderer's pop material, takes the bit away again. Enabling, disabling or changing the settings
 * marks the graphic's material dirty. The mask holds both stencil materials until it replaces them
 * or is disabled.
 */
#include "engine/ui/masks/mask.h"

#include "engine/core/log.h"
#include "engine/ui/canvas/rect_transform_utility.h"
#include "engine/ui/masks/mask_utilities.h"
#include "engine/ui/masks/maskable_graphic.h"
#include "engine/ui/masks/stencil_material.h"

namespace engine {

void Mask::set_showMaskGraphic(bool on) {
  if (on == show_mask_graphic_) return;
  show_mask_graphic_ = on;
  // Only the colour writes depend on this setting; the stencil is written either way, so the mask
  // keeps working while its graphic is hidden.
  if (Graphic* g = graphic()) g->SetMaterialDirty();
}

Graphic* Mask::graphic() {
  // Looked up again whenever the cached reference is empty; the result is null if the object has
  // no Graphic.
  if (!graphic_) graphic_ = GetComponent<Graphic>();
  return graphic_.get();
}

bool Mask::MaskEnabled() const { return IsActive() && GetComponent<Graphic>() != nullptr; }

bool Mask::IsRaycastLocationValid(Vector2 screenPoint, Camera* eventCamera) {
  // A mask that is off must not block hits, so it accepts every point.
  if (!isActiveAndEnabled()) return true;
  return RectTransformUtility::RectangleContainsScreenPoint(rectTransform(), screenPoint, eventCamera);
}

Material* Mask::GetModifiedMaterial(Material* baseMaterial) {
  if (!MaskEnabled() || baseMaterial == nullptr) return baseMaterial;
  Transform* sortRoot = MaskUtilities::FindRootSortOverrideCanvas(transform());
  const int depth = MaskUtilities::GetStencilDepth(transform(), sortRoot);
  if (depth >= kMaxDepth) {
    Debug::LogWarning("Mask \"" + name() + "\": stencil masks nest at most 8 deep; this one masks nothing");
    return baseMaterial;
  }
  // The mask at depth d owns stencil bit d; the bits below must already be set where it draws.
  const int bit = 1 << depth;
  // At depth 2, bit is 4 and below is 3. The mask draws where bits 0 and 1 are set and writes 7;
  // the unmask material passes at the same places and writes 3, which clears bit 2 and leaves the
  // outer masks' bits alone.
  const int below = bit - 1;
  const int colorMask = show_mask_graphic_ ? kColorWriteAll : kColorWriteNone;
  Material* mask = nullptr;
  Material* unmask = nullptr;
  if (depth == 0) {
    mask = StencilMaterial::Add(baseMaterial, 1, StencilOp::Replace, CompareFunction::Always, colorMask);
    unmask = StencilMaterial::Add(baseMaterial, 1, StencilOp::Zero, CompareFunction::Always, kColorWriteNone);
  } else {
    mask = StencilMaterial::Add(baseMaterial, bit | below, StencilOp::Replace, CompareFunction::Equal, colorMask, below,
                                bit | below);
    unmask = StencilMaterial::Add(baseMaterial, below, StencilOp::Replace, CompareFunction::Equal, kColorWriteNone,
                                  below, bit | below);
  }
  // The old pair must be removed before the fields are overwritten, or its Add calls would have no
  // matching Remove. Both new materials have been added by this point.
  ReleaseMaterials();
  mask_material_ = mask;
  unmask_material_ = unmask;
  CanvasRenderer* cr = graphic()->canvasRenderer();
  cr->set_popMaterialCount(1);
  cr->SetPopMaterial(unmask, 0);
  return mask;
}

void Mask::ReleaseMaterials() {
  StencilMaterial::Remove(mask_material_.get());
  StencilMaterial::Remove(unmask_material_.get());
  mask_material_.reset();
  unmask_material_.reset();
}

void Mask::OnEnable() {
  if (Graphic* g = graphic()) {
    g->canvasRenderer()->hasPopInstruction = true;
    g->SetMaterialDirty();
    if (auto* maskable = dynamic_cast<MaskableGraphic*>(g)) maskable->set_isMaskingGraphic(true);
  }
  // Sent even without a graphic, as is the matching call in OnDisable.
  MaskUtilities::NotifyStencilStateChanged(this);
}

void Mask::OnDisable() {
  if (Graphic* g = graphic()) {
    g->SetMaterialDirty();
    CanvasRenderer* cr = g->canvasRenderer();
    cr->hasPopInstruction = false;
    cr->set_popMaterialCount(0);
    if (auto* maskable = dynamic_cast<MaskableGraphic*>(g)) maskable->set_isMaskingGraphic(false);
  }
  // Gives the materials back only after the renderer's pop material count has been set to 0.
  ReleaseMaterials();
  MaskUtilities::NotifyStencilStateChanged(this);
}

}  // namespace engine
