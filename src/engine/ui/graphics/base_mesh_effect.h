// The base of mesh effects: a component that reworks the mesh of the graphic on its object and
// has it rebuilt whenever the effect is switched on or off or changes. Effects act only while
// enabled. Main thread only.
#pragma once

#include "engine/ui/graphics/graphic.h"
#include "engine/ui/graphics/mesh_modifier.h"

namespace engine {

class BaseMeshEffect : public UIBehaviour, public IMeshModifier {
 public:
  using IMeshModifier::ModifyMesh;

  // The graphic on the same object (found on first use), or null.
  Graphic* graphic();

  void OnEnable() override { Refresh(); }
  void OnDisable() override { Refresh(); }
  void OnDidApplyAnimationProperties() override { Refresh(); }

 protected:
  // Marks the graphic's mesh for a rebuild.
  void Refresh();

 private:
  Ref<Graphic> graphic_;
};

}  // namespace engine
