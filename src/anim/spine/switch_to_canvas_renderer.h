// Makes an object whose mesh a mesh renderer draws (a world-form skeleton, say) be drawn by a
// canvas renderer instead, so that it sorts and masks with the UI: before its first frame it
// takes the object's canvas renderer (adding one), mesh filter and mesh renderer and moves the
// object to the layer "IgnoreRender" when the project has one; each frame after all updates it
// hands the mesh filter's mesh to the canvas renderer with the mesh renderer's materials, each
// passed through the registered modifiers in order. The materials are copied once, and again
// after SetMaterialsDirty or when their number changes while the canvas renderer has none. At
// most 8 materials are handed over: the sub-meshes beyond are logged at start and not drawn.
// Main thread only.
#pragma once

#include <optional>
#include <vector>

#include "engine/assets/material.h"
#include "engine/core/component.h"
#include "engine/core/gameobject.h"
#include "engine/ui/canvas/canvas_renderer.h"
#include "engine/ui/world/mesh_renderer.h"
#include "services/queue/callback.h"

namespace qv {

class SwitchToCanvasRenderer : public engine::Behaviour {
 public:
  struct MaterialModifierTag;
  // Takes a material and returns the one to use in its place.
  using MaterialModifier = Callback<engine::Material*(engine::Material*), MaterialModifierTag>;
  static constexpr int kMaxMaterials = 8;

  engine::Ref<engine::CanvasRenderer> canvasRenderer;
  engine::Ref<engine::MeshFilter> meshFilter;
  engine::Ref<engine::MeshRenderer> meshRenderer;

  // The next frame copies the materials again.
  void SetMaterialsDirty() { _materialsDirty = true; }
  // Appends a modifier; modifiers apply in registration order.
  void RegisterMaterialModifier(MaterialModifier modifier);
  // Removes the modifier when it is registered. Throws std::logic_error ("Modifer has not been
  // registered") when no modifier was ever registered.
  void UnregisterMaterialModifier(MaterialModifier modifier);
  // Adds the component to the object of every mesh renderer below `root` (itself and inactive
  // objects included) that has none.
  static void Make(engine::GameObject* root);
  // Logs the shader name of each canvas material.
  void DebugPrint();

  void Start() override;
  void LateUpdate() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void SyncMaterials();

  int _oldLayer = 0;
  std::optional<std::vector<MaterialModifier>> _materialModifiers;
  bool _materialsDirty = false;
  bool switched_ = false;  // Start ran: there is a layer to give back
};

}  // namespace qv
