// A graphic that stencil masks hide outside their graphic and rectangle masks clip and cull:
// its material becomes the stencil variant that draws only where every mask above it drew
// (up to its sorting canvas), and it registers with the nearest rectangle mask above it.
// Images and texts are maskable graphics. Main thread only.
#pragma once

#include "engine/ui/graphics/graphic.h"
#include "engine/ui/graphics/mesh_modifier.h"
#include "engine/ui/masks/clipping_interfaces.h"
#include "engine/ui/masks/cull_state_changed_event.h"

namespace engine {

class RectMask2D;

class MaskableGraphic : public Graphic, public IClippable, public IMaskable, public IMaterialModifier {
 public:
  ~MaskableGraphic() override;

  bool maskable() const { return maskable_; }
  void set_maskable(bool on);
  // Set by a stencil mask on the same object: the graphic then draws the mask itself.
  bool isMaskingGraphic() const { return is_masking_graphic_; }
  void set_isMaskingGraphic(bool on);
  CullStateChangedEvent& onCullStateChanged() { return on_cull_state_changed_; }
  // The stencil depth found at the last material rebuild.
  int stencilValue() const { return stencil_value_; }

  Material* GetModifiedMaterial(Material* baseMaterial) override;

  RectTransform* rectTransform() override { return Graphic::rectTransform(); }
  void RecalculateClipping() override;
  void Cull(Rect clipRect, bool validRect) override;
  void SetClipRect(Rect clipRect, bool validRect) override;
  void SetClipSoftness(Vector2 softness) override;
  void RecalculateMasking() override;

  void OnEnable() override;
  void OnDisable() override;
  void OnTransformParentChanged() override;
  void OnCanvasHierarchyChanged() override;

 private:
  void UpdateClipParent();
  void UpdateCull(bool cull);
  // The graphic's rectangle in the root canvas's space.
  Rect rootCanvasRect();

  bool maskable_ = true;
  bool is_masking_graphic_ = false;
  bool recalculate_stencil_ = true;
  int stencil_value_ = 0;
  Ref<Material> mask_material_;
  Ref<RectMask2D> parent_mask_;
  CullStateChangedEvent on_cull_state_changed_;
};

}  // namespace engine
