// Building a UI mesh: vertices (position, 32-bit colour, uv0 to uv3, normal, tangent) and
// triangles over them. Graphics fill one in OnPopulateMesh, mesh modifiers rework it (often as
// a triangle stream: three vertices per triangle, no index list), and it fills the mesh the
// canvas renderer draws. Reading or writing a vertex outside the list does nothing. Main
// thread only.
#pragma once

#include <array>
#include <vector>

#include "engine/assets/mesh.h"
#include "engine/core/math.h"

namespace engine {

struct UIVertex {
  Vector3 position;
  Vector3 normal{0, 0, -1};
  Vector4 tangent{1, 0, 0, -1};
  Color32 color{255, 255, 255, 255};
  Vector4 uv0, uv1, uv2, uv3;
};

class VertexHelper {
 public:
  VertexHelper() = default;
  // The vertices and first sub-mesh of `mesh`.
  explicit VertexHelper(const Mesh& mesh);

  // Empties vertices and triangles (keeping their capacity).
  void Clear();
  int currentVertCount() const { return static_cast<int>(verts_.size()); }
  int currentIndexCount() const { return static_cast<int>(indices_.size()); }

  void PopulateUIVertex(UIVertex& vertex, int i) const;
  void SetUIVertex(const UIVertex& vertex, int i);

  void AddVert(Vector3 position, Color32 color, Vector4 uv0, Vector4 uv1, Vector4 uv2, Vector4 uv3, Vector3 normal,
               Vector4 tangent);
  void AddVert(Vector3 position, Color32 color, Vector4 uv0, Vector4 uv1, Vector3 normal, Vector4 tangent);
  void AddVert(Vector3 position, Color32 color, Vector4 uv0);
  void AddVert(const UIVertex& v) { verts_.push_back(v); }
  void AddTriangle(int idx0, int idx1, int idx2);
  // Four corners (in order around the quad) as two triangles.
  void AddUIVertexQuad(const std::array<UIVertex, 4>& verts);
  void AddUIVertexStream(const std::vector<UIVertex>& verts, const std::vector<int>& indices);
  // Three vertices per triangle.
  void AddUIVertexTriangleStream(const std::vector<UIVertex>& verts);
  // The triangles as a stream of three vertices each (into `stream`, replacing its content).
  void GetUIVertexStream(std::vector<UIVertex>& stream) const;

  // Writes everything into `mesh` as one sub-mesh. Non-finite numbers become 0 and triangles
  // that name missing vertices are left out, so the mesh is always drawable.
  void FillMesh(Mesh& mesh) const;

  const std::vector<UIVertex>& vertices() const { return verts_; }

 private:
  std::vector<UIVertex> verts_;
  std::vector<int> indices_;
};

}  // namespace engine
