/*
 * Holds a mesh under construction as a vertex list and an index list, and converts it from a mesh,
 * to and from a flat triangle stream, and into a mesh. The adding methods store indices unchecked.
 * Range checks happen when the lists are read out, in GetUIVertexStream and FillMesh.
 */
#include "engine/ui/graphics/vertex_helper.h"

#include <cmath>

namespace engine {

namespace {
float Finite(float v) { return std::isfinite(v) ? v : 0.f; }
Vector3 Finite(Vector3 v) { return {Finite(v.x), Finite(v.y), Finite(v.z)}; }
Vector4 Finite(Vector4 v) { return {Finite(v.x), Finite(v.y), Finite(v.z), Finite(v.w)}; }
}  // namespace

VertexHelper::VertexHelper(const Mesh& mesh) {
  const size_t n = mesh.vertices.size();
  verts_.resize(n);
  // A channel may be shorter than the vertex list; missing entries take UIVertex's defaults, such
  // as white or the normal (0, 0, -1).
  auto at = [](const auto& channel, size_t i, auto fallback) { return i < channel.size() ? channel[i] : fallback; };
  const UIVertex plain;
  for (size_t i = 0; i < n; ++i) {
    UIVertex& v = verts_[i];
    v.position = mesh.vertices[i];
    v.color = at(mesh.colors32, i, plain.color);
    v.uv0 = at(mesh.uv0, i, plain.uv0);
    v.uv1 = at(mesh.uv1, i, plain.uv1);
    v.uv2 = at(mesh.uv2, i, plain.uv2);
    v.uv3 = at(mesh.uv3, i, plain.uv3);
    v.normal = at(mesh.normals, i, plain.normal);
    v.tangent = at(mesh.tangents, i, plain.tangent);
  }
  indices_ = mesh.GetTriangles(0);
}

void VertexHelper::Clear() {
  verts_.clear();
  indices_.clear();
}

void VertexHelper::PopulateUIVertex(UIVertex& vertex, int i) const {
  if (i >= 0 && i < currentVertCount()) vertex = verts_[static_cast<size_t>(i)];
}

void VertexHelper::SetUIVertex(const UIVertex& vertex, int i) {
  if (i >= 0 && i < currentVertCount()) verts_[static_cast<size_t>(i)] = vertex;
}

void VertexHelper::AddVert(Vector3 position, Color32 color, Vector4 uv0, Vector4 uv1, Vector4 uv2, Vector4 uv3,
                           Vector3 normal, Vector4 tangent) {
  // The initialiser follows the field order of UIVertex, which puts normal and tangent before the
  // colour, unlike the parameters.
  verts_.push_back(UIVertex{position, normal, tangent, color, uv0, uv1, uv2, uv3});
}

void VertexHelper::AddVert(Vector3 position, Color32 color, Vector4 uv0, Vector4 uv1, Vector3 normal, Vector4 tangent) {
  AddVert(position, color, uv0, uv1, {}, {}, normal, tangent);
}

void VertexHelper::AddVert(Vector3 position, Color32 color, Vector4 uv0) {
  UIVertex v;
  v.position = position;
  v.color = color;
  v.uv0 = uv0;
  verts_.push_back(v);
}

// The indices may name vertices that are added later, since nothing is checked here.
void VertexHelper::AddTriangle(int idx0, int idx1, int idx2) {
  indices_.push_back(idx0);
  indices_.push_back(idx1);
  indices_.push_back(idx2);
}

void VertexHelper::AddUIVertexQuad(const std::array<UIVertex, 4>& verts) {
  // Taken before the corners are appended. With 4 vertices present the triangles are 4, 5, 6 and
  // 6, 7, 4, which share a diagonal and wind the same way.
  const int start = currentVertCount();
  for (const UIVertex& v : verts) verts_.push_back(v);
  AddTriangle(start, start + 1, start + 2);
  AddTriangle(start + 2, start + 3, start);
}

void VertexHelper::AddUIVertexStream(const std::vector<UIVertex>& verts, const std::vector<int>& indices) {
  const int start = currentVertCount();
  verts_.insert(verts_.end(), verts.begin(), verts.end());
  // The given indices count from the start of `verts`, so index 1 becomes 11 when 10 vertices are
  // already there.
  for (int i : indices) indices_.push_back(start + i);
}

void VertexHelper::AddUIVertexTriangleStream(const std::vector<UIVertex>& verts) {
  const int start = currentVertCount();
  // An incomplete last triangle is dropped: of 8 vertices, 6 are taken.
  const size_t whole = verts.size() - verts.size() % 3;
  verts_.insert(verts_.end(), verts.begin(), verts.begin() + static_cast<std::ptrdiff_t>(whole));
  for (size_t i = 0; i < whole; ++i) indices_.push_back(start + static_cast<int>(i));
}

void VertexHelper::GetUIVertexStream(std::vector<UIVertex>& stream) const {
  stream.clear();
  stream.reserve(indices_.size());
  // Shared vertices are written once per use, so a quad of 4 vertices and 6 indices becomes 6
  // vertices.
  for (int i : indices_)
    if (i >= 0 && i < currentVertCount()) stream.push_back(verts_[static_cast<size_t>(i)]);
}

void VertexHelper::FillMesh(Mesh& mesh) const {
  mesh.Clear();
  const size_t n = verts_.size();
  // Each channel gets one entry per vertex, used or not, so their lengths agree.
  mesh.vertices.resize(n);
  mesh.colors32.resize(n);
  mesh.uv0.resize(n);
  mesh.uv1.resize(n);
  mesh.uv2.resize(n);
  mesh.uv3.resize(n);
  mesh.normals.resize(n);
  mesh.tangents.resize(n);
  for (size_t i = 0; i < n; ++i) {
    const UIVertex& v = verts_[i];
    mesh.vertices[i] = Finite(v.position);
    mesh.colors32[i] = v.color;
    mesh.uv0[i] = Finite(v.uv0);
    mesh.uv1[i] = Finite(v.uv1);
    mesh.uv2[i] = Finite(v.uv2);
    mesh.uv3[i] = Finite(v.uv3);
    mesh.normals[i] = Finite(v.normal);
    mesh.tangents[i] = Finite(v.tangent);
  }
  std::vector<int> triangles;
  triangles.reserve(indices_.size());
  const int count = currentVertCount();
  // Written as t + 2 < size because size - 2 would wrap on an unsigned value below 2. Of 7
  // indices, the last one is ignored.
  for (size_t t = 0; t + 2 < indices_.size(); t += 3) {
    const int a = indices_[t], b = indices_[t + 1], c = indices_[t + 2];
    if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) continue;
    triangles.insert(triangles.end(), {a, b, c});
  }
  mesh.SetTriangles(std::move(triangles), 0);
}

}  // namespace engine
