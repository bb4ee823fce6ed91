// A mesh: vertex channels (positions, colours, four texture coordinates, normals, tangents) and
// one triangle list per sub-mesh, as canvas renderers and mesh filters hold them. Channels other
// than the positions are empty or as long as the positions. Assets, like materials; main thread.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/rect.h"

namespace engine {

class Mesh final : public Object {
 public:
  explicit Mesh(std::string name = "Mesh") : Object(std::move(name)) {}

  // Empties every channel and sub-mesh (keeping their capacity).
  void Clear();
  // Takes every channel and sub-mesh of `other` (reusing this mesh's capacity).
  void CopyFrom(const Mesh& other);

  int vertexCount() const { return static_cast<int>(vertices.size()); }
  int subMeshCount() const { return static_cast<int>(triangles_.size()); }
  // At least one sub-mesh; new ones start empty, dropped ones lose their triangles.
  void set_subMeshCount(int count);
  // The triangles of a sub-mesh (index triples into the channels); empty for a missing one.
  const std::vector<int>& GetTriangles(int subMesh = 0) const;
  // Replaces a sub-mesh's triangles (making the sub-mesh when needed). Indices outside the
  // vertices make the call do nothing (logged), as does a count that is no multiple of three.
  void SetTriangles(std::vector<int> triangles, int subMesh = 0);
  // As SetTriangles, copying into the sub-mesh's storage (meshes rebuilt every frame keep its capacity).
  void CopyTriangles(std::span<const int> triangles, int subMesh);
  // The box around the positions.
  Bounds bounds() const;

  std::vector<Vector3> vertices;
  std::vector<Color32> colors32;
  std::vector<Vector4> uv0, uv1, uv2, uv3;
  std::vector<Vector3> normals;
  std::vector<Vector4> tangents;

 private:
  // Checks a triangle list for a sub-mesh (logged when refused) and makes the sub-mesh.
  bool AcceptsTriangles(std::span<const int> triangles, int subMesh);
  std::vector<std::vector<int>> triangles_{1};
};

}  // namespace engine
