/*
 * Connects a graphic to both kinds of mask. Stencil changes only set a flag and dirty the
 * material; the depth is counted when GetModifiedMaterial next runs, which then takes a shared
 * stencil variant. Rectangle masks work by registration: UpdateClipParent joins the nearest mask's
 * set and leaves the former one, and that mask then calls SetClipRect and Cull here. Enabling,
 * disabling and hierarchy changes refresh both.
 */
#include "engine/ui/masks/maskable_graphic.h"

#include <algorithm>
#include <array>
#include <limits>

#include "engine/ui/masks/mask_utilities.h"
#include "engine/ui/masks/rect_mask_2d.h"
#include "engine/ui/masks/stencil_material.h"

namespace engine {

// The mask's set holds plain pointers, so the graphic has to leave it before its memory goes.
MaskableGraphic::~MaskableGraphic() {
  if (RectMask2D* mask = parent_mask_.get()) mask->RemoveClippable(this);
}

void MaskableGraphic::set_maskable(bool on) {
  if (on == maskable_) return;
  maskable_ = on;
  recalculate_stencil_ = true;
  SetMaterialDirty();
}

void MaskableGraphic::set_isMaskingGraphic(bool on) {
  if (on == is_masking_graphic_) return;
  is_masking_graphic_ = on;
  recalculate_stencil_ = true;
  SetMaterialDirty();
}

Material* MaskableGraphic::GetModifiedMaterial(Material* baseMaterial) {
  if (recalculate_stencil_) {
    stencil_value_ = 0;
    if (maskable_) {
      Transform* sortRoot = MaskUtilities::FindRootSortOverrideCanvas(Component::transform());
      stencil_value_ = MaskUtilities::GetStencilDepth(Component::transform(), sortRoot);
    }
    recalculate_stencil_ = false;
  }
  if (stencil_value_ <= 0 || is_masking_graphic_ || baseMaterial == nullptr) return baseMaterial;
  // Draw only where every mask above wrote its bit: the stencil must equal all the bits below.
  const int bits = (1 << std::min(stencil_value_, 8)) - 1;
  // Depth 3 gives (1 << 3) - 1 = 7 as both reference and read mask, so bits 0 to 2 must all be
  // set. The write mask of 0 leaves the stencil unchanged. Depths above 8 are held at 8, giving
  // 255.
  Material* variant =
      StencilMaterial::Add(baseMaterial, bits, StencilOp::Keep, CompareFunction::Equal, kColorWriteAll, bits, 0);
  // The old use is given back only after the new one is taken. If both are the same variant, its
  // count goes 1, 2, 1 instead of reaching 0 and destroying the material about to be returned.
  StencilMaterial::Remove(mask_material_.get());
  mask_material_ = variant;
  return variant;
}

void MaskableGraphic::RecalculateMasking() {
  StencilMaterial::Remove(mask_material_.get());
  mask_material_.reset();
  recalculate_stencil_ = true;
  SetMaterialDirty();
}

void MaskableGraphic::RecalculateClipping() { UpdateClipParent(); }

void MaskableGraphic::UpdateClipParent() {
  RectMask2D* found = maskable_ && IsActive() ? MaskUtilities::GetRectMaskForClippable(this) : nullptr;
  RectMask2D* current = parent_mask_.get();
  // Leaving a mask also lifts the cull, since that mask will no longer call Cull and the graphic
  // would otherwise stay hidden.
  if (current != nullptr && (current != found || !current->IsActive())) {
    current->RemoveClippable(this);
    UpdateCull(false);
  }
  // Repeating this for an unchanged mask is harmless: the set refuses duplicates.
  if (found != nullptr && found->IsActive()) found->AddClippable(this);
  parent_mask_ = found;
}

Rect MaskableGraphic::rootCanvasRect() {
  RectTransform* rt = rectTransform();
  std::array<Vector3, 4> corners;
  rt->GetWorldCorners(corners);
  if (Canvas* c = canvas()) {
    const Matrix4x4 toRoot = c->rootCanvas()->transform()->worldToLocalMatrix();
    for (Vector3& p : corners) p = toRoot.MultiplyPoint3x4(p);
  }
  // The bounds start inverted so that the first corner replaces all four. A rotated graphic gives
  // the upright box around its corners; without a canvas the result stays in world space.
  float x0 = std::numeric_limits<float>::max(), y0 = x0, x1 = -x0, y1 = -x0;
  for (const Vector3& p : corners) {
    x0 = std::min(x0, p.x);
    y0 = std::min(y0, p.y);
    x1 = std::max(x1, p.x);
    y1 = std::max(y1, p.y);
  }
  return Rect::MinMaxRect(x0, y0, std::max(x0, x1), std::max(y0, y1));
}

void MaskableGraphic::Cull(Rect clipRect, bool validRect) {
  // An invalid clip rectangle culls the graphic whatever its position.
  UpdateCull(!validRect || !clipRect.Overlaps(rootCanvasRect()));
}

void MaskableGraphic::UpdateCull(bool cull) {
  CanvasRenderer* cr = canvasRenderer();
  // Cull arrives on every clipping pass, so listeners are told only when the state flips.
  if (cr->cull == cull) return;
  cr->cull = cull;
  on_cull_state_changed_.Invoke(cull);
  // Rebuilds skipped while culled happen now.
  if (!cull && (verticesDirty() || materialDirty())) CanvasUpdateRegistry::RegisterCanvasElementForGraphicRebuild(this);
}

void MaskableGraphic::SetClipRect(Rect clipRect, bool validRect) {
  if (validRect) {
    canvasRenderer()->EnableRectClipping(clipRect);
  } else {
    canvasRenderer()->DisableRectClipping();
  }
}

void MaskableGraphic::SetClipSoftness(Vector2 softness) { canvasRenderer()->clippingSoftness = softness; }

void MaskableGraphic::OnEnable() {
  Graphic::OnEnable();
  recalculate_stencil_ = true;
  UpdateClipParent();
  SetMaterialDirty();
  if (is_masking_graphic_) MaskUtilities::NotifyStencilStateChanged(this);
}

void MaskableGraphic::OnDisable() {
  Graphic::OnDisable();
  recalculate_stencil_ = true;
  // Once IsActive() is false the search is skipped and yields null, which takes the graphic out of
  // its mask's set.
  UpdateClipParent();
  StencilMaterial::Remove(mask_material_.get());
  mask_material_.reset();
  if (is_masking_graphic_) MaskUtilities::NotifyStencilStateChanged(this);
}

void MaskableGraphic::OnTransformParentChanged() {
  Graphic::OnTransformParentChanged();
  // A disabled graphic can skip this because OnEnable repeats the same steps.
  if (!isActiveAndEnabled()) return;
  recalculate_stencil_ = true;
  UpdateClipParent();
  SetMaterialDirty();
}

void MaskableGraphic::OnCanvasHierarchyChanged() {
  Graphic::OnCanvasHierarchyChanged();
  if (!isActiveAndEnabled()) return;
  recalculate_stencil_ = true;
  UpdateClipParent();
  SetMaterialDirty();
}

}  // namespace engine
