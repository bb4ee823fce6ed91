/*
 * Two passes visit the slots in the same order: the first counts quads so the vertex arrays can be
 * sized once, the second fills them and gathers indices for each page run.
 */
#include "engine/skeleton/skeleton_mesh.h"

namespace engine {

void SkeletonMeshBuilder::Build(const Skeleton& skeleton, Mesh& mesh, Color tint) {
  size_t quads = 0;
  for (const Slot& slot : skeleton.slots()) quads += slot.attachment() != nullptr ? 1 : 0;
  mesh.vertices.resize(quads * 4);
  mesh.colors32.resize(quads * 4);
  mesh.uv0.resize(quads * 4);
  mesh.uv1.clear();
  mesh.normals.clear();
  mesh.tangents.clear();
  pages_.clear();
  for (std::vector<int>& t : triangles_) t.clear();

  size_t v = 0;
  for (const Slot& slot : skeleton.slots()) {
    const RegionAttachment* a = slot.attachment();
    if (a == nullptr) continue;
    // Only the last run's page is compared, so pages 0, 0, 1, 0 give three runs; joining the two
    // runs of page 0 would change the draw order.
    if (pages_.empty() || pages_.back() != a->page) {
      pages_.push_back(a->page);
      // The index lists never shrink in number, so only the first pages_.size() of them belong to
      // this build.
      if (triangles_.size() < pages_.size()) triangles_.emplace_back();
    }
    const Color c = tint * skeleton.color * slot.color * a->color;
    const Color32 c32 = Color32::From(c);
    const Bone& bone = slot.bone();
    for (int k = 0; k < 4; ++k) {
      const Vector2 p = bone.LocalToWorld(a->corners[k]);
      mesh.vertices[v + static_cast<size_t>(k)] = {p.x, p.y, 0};
      mesh.colors32[v + static_cast<size_t>(k)] = c32;
      mesh.uv0[v + static_cast<size_t>(k)] = {a->uvs[k].x, a->uvs[k].y, 0, 0};
    }
    const int i = static_cast<int>(v);
    std::vector<int>& t = triangles_[pages_.size() - 1];
    // For the second quad v is 4, giving 4, 5, 6 and 6, 7, 4.
    t.insert(t.end(), {i, i + 1, i + 2, i + 2, i + 3, i});
    v += 4;
  }
  mesh.set_subMeshCount(static_cast<int>(pages_.size()));
  if (pages_.empty()) mesh.CopyTriangles({}, 0);
  for (size_t s = 0; s < pages_.size(); ++s) mesh.CopyTriangles(triangles_[s], static_cast<int>(s));
}

}  // namespace engine
