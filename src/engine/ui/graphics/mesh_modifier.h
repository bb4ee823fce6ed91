// Components that rework the mesh or the material of the graphic on their object. The graphic
// passes its mesh and its material through every one of them in component order whenever it
// rebuilds them; each decides for itself whether it acts while disabled. Main thread only.
#pragma once

namespace engine {

class Material;
class Mesh;
class VertexHelper;

class IMeshModifier {
 public:
  virtual void ModifyMesh(VertexHelper& vertexHelper) = 0;
  // A whole mesh; the default runs the vertex-helper form over it.
  virtual void ModifyMesh(Mesh& mesh);

 protected:
  ~IMeshModifier() = default;
};

class IMaterialModifier {
 public:
  // The material to draw with instead of `baseMaterial` (which may be returned as it is).
  virtual Material* GetModifiedMaterial(Material* baseMaterial) = 0;

 protected:
  ~IMaterialModifier() = default;
};

}  // namespace engine
