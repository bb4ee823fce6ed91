// A stencil mask: the graphic on its object (drawn, or with showMaskGraphic off only written
// into the stencil) bounds where the maskable graphics below it appear. The graphic draws with
// a stencil variant that sets the mask's bit and, after its children, with one that clears it
// again, so masks nest (up to 8 deep). Main thread only.
#pragma once

#include "engine/ui/canvas/canvas_raycast_filter.h"
#include "engine/ui/graphics/graphic.h"
#include "engine/ui/graphics/mesh_modifier.h"
#include "engine/ui/rect/ui_behaviour.h"

namespace engine {

class Mask final : public UIBehaviour, public ICanvasRaycastFilter, public IMaterialModifier {
 public:
  static constexpr int kMaxDepth = 8;

  bool showMaskGraphic() const { return show_mask_graphic_; }
  void set_showMaskGraphic(bool on);
  // The graphic on the same object (found on first use), or null.
  Graphic* graphic();
  RectTransform* rectTransform() const { return dynamic_cast<RectTransform*>(transform()); }
  // Enabled, active and with a graphic to mask by.
  bool MaskEnabled() const;

  bool IsRaycastLocationValid(Vector2 screenPoint, Camera* eventCamera) override;
  Material* GetModifiedMaterial(Material* baseMaterial) override;

  void OnEnable() override;
  void OnDisable() override;

 private:
  void ReleaseMaterials();
  bool show_mask_graphic_ = true;
  Ref<Graphic> graphic_;
  Ref<Material> mask_material_;
  Ref<Material> unmask_material_;
};

}  // namespace engine
