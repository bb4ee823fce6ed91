// Meshes drawn in the world: the mesh filter holds the mesh of its object, the mesh renderer
// draws it with one shared material per sub-mesh (sub-meshes beyond the materials use the last
// one) through the cameras that see its object's layer. Main thread only.
#pragma once

#include "engine/assets/mesh.h"
#include "engine/core/component.h"
#include "engine/ui/world/renderer.h"

namespace engine {

class MeshFilter final : public Component {
 public:
  // The mesh, owned by whoever made it (an asset); null when none is set or it was destroyed.
  Mesh* sharedMesh() const { return mesh_.get(); }
  void set_sharedMesh(Mesh* mesh) { mesh_ = mesh; }

 private:
  Ref<Mesh> mesh_;
};

class MeshRenderer final : public Renderer {
 public:
  // The mesh of the mesh filter on the same object, or null.
  const Mesh* mesh() const;

 protected:
  Material* defaultMaterial() const override;
};

}  // namespace engine
