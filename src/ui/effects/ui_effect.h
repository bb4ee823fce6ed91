// Grey and glow on one UI graphic: the graphic draws with a variant of the advanced UI shader
// ("UI/Default-Advanced" for "UI/Default", "UI/DefaultETC1-Advanced" for "UI/DefaultETC1") with
// the keywords "UI_GLOW" and/or "UI_GREY" enabled and "_GlowFactor" set, and every vertex
// carries the glow in uv1. The variants are shared through GameMeterialCache, keyed by shader,
// keywords and base material. The nearest UIEffectGroup on the object or above it, while
// enabled, decides the flags instead of the effect's own. Main thread only.
#pragma once

#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/ui/graphics/base_mesh_effect.h"
#include "engine/ui/graphics/mesh_modifier.h"

namespace qv {

class UIEffectGroup;

class UIEffect : public engine::BaseMeshEffect, public engine::IMaterialModifier {
 public:
  using BaseMeshEffect::ModifyMesh;

  bool enableGrey() const { return _enableGrey; }
  // A change marks the graphic's material dirty.
  void set_enableGrey(bool on);
  bool enableGlow() const { return _enableGlow; }
  // A change marks the graphic's material and vertices dirty.
  void set_enableGlow(bool on);
  float glow() const { return _glow; }
  // A change marks the graphic's material and vertices dirty.
  void set_glow(float value);

  // Whether an enabled group drives the effect.
  bool drivenByGroup();
  // The group on the object or its nearest ancestor's, or null.
  UIEffectGroup* effectGroup();
  // The graphic on the same object, or null.
  engine::Graphic* uiGraphic() { return graphic(); }

  // Looks the group up again and marks material and vertices dirty.
  void SetDirty();
  // The shared variant of `baseMaterial` with `keywords` enabled; `baseMaterial` itself without
  // keywords or when its shader has no advanced variant.
  engine::Material* FindMaterial(const std::vector<std::string>& keywords, engine::Material* baseMaterial);
  engine::Material* GetModifiedMaterial(engine::Material* baseMaterial) override;
  // Rewrites the mesh as a triangle stream with uv1 = (glow, glow).
  void ModifyMesh(engine::VertexHelper& vertexHelper) override;

  void OnEnable() override;
  void OnDisable() override;
  void OnTransformParentChanged() override;

 private:
  void MarkDirty(bool vertices);

  bool _enableGrey = false;
  bool _enableGlow = false;
  float _glow = 1.3f;
  bool _isEffectGroupDirty = true;
  engine::Ref<UIEffectGroup> _effectGroup;
  std::vector<engine::UIVertex> _uivertexs;
  std::vector<std::string> keywords_;  // reused by every material rebuild
  bool _enabled = false;
};

}  // namespace qv
