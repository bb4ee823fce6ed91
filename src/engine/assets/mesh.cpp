/*
 * Fills, checks and measures the mesh's channels and triangle lists. Both triangle setters pass
 * through AcceptsTriangles, which compares indices with the vertices present at that moment, so
 * positions must be assigned before triangles.
 */
#include "engine/assets/mesh.h"

#include <algorithm>

#include "engine/core/log.h"

namespace engine {

void Mesh::Clear() {
  vertices.clear();
  colors32.clear();
  uv0.clear();
  uv1.clear();
  uv2.clear();
  uv3.clear();
  normals.clear();
  tangents.clear();
  // One sub-mesh has to remain, as the next line indexes it.
  triangles_.resize(1);
  triangles_[0].clear();
}

void Mesh::CopyFrom(const Mesh& other) {
  if (&other == this) return;
  vertices = other.vertices;
  colors32 = other.colors32;
  uv0 = other.uv0;
  uv1 = other.uv1;
  uv2 = other.uv2;
  uv3 = other.uv3;
  normals = other.normals;
  tangents = other.tangents;
  triangles_ = other.triangles_;
}

// Zero and negative counts become 1.
void Mesh::set_subMeshCount(int count) { triangles_.resize(static_cast<size_t>(std::max(1, count))); }

const std::vector<int>& Mesh::GetTriangles(int subMesh) const {
  static const std::vector<int> none;
  if (subMesh < 0 || subMesh >= subMeshCount()) return none;
  return triangles_[static_cast<size_t>(subMesh)];
}

// The sub-mesh is made only after the checks pass, so a refused call leaves the mesh unchanged.
// With 4 vertices, 0 1 2 2 3 0 is accepted and an index of 4 is refused; an empty list passes.
bool Mesh::AcceptsTriangles(std::span<const int> triangles, int subMesh) {
  const int count = vertexCount();
  const bool inRange = std::all_of(triangles.begin(), triangles.end(), [count](int i) { return i >= 0 && i < count; });
  if (subMesh < 0 || triangles.size() % 3 != 0 || !inRange) {
    Debug::LogError("Mesh \"" + name() + "\": triangles refused (indices must be triples of vertices)");
    return false;
  }
  if (subMesh >= subMeshCount()) set_subMeshCount(subMesh + 1);
  return true;
}

void Mesh::SetTriangles(std::vector<int> triangles, int subMesh) {
  if (AcceptsTriangles(triangles, subMesh)) triangles_[static_cast<size_t>(subMesh)] = std::move(triangles);
}

void Mesh::CopyTriangles(std::span<const int> triangles, int subMesh) {
  if (AcceptsTriangles(triangles, subMesh))
    triangles_[static_cast<size_t>(subMesh)].assign(triangles.begin(), triangles.end());
}

// Returns centre and size: x values from -1 to 3 give centre 1 and size 4. Vertices that no
// triangle uses count too.
Bounds Mesh::bounds() const {
  if (vertices.empty()) return {};
  Vector3 lo = vertices.front(), hi = vertices.front();
  for (const Vector3& v : vertices) {
    lo = {std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z)};
    hi = {std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z)};
  }
  return {(lo + hi) * 0.5f, hi - lo};
}

}  // namespace engine
