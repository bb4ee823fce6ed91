// Turns a posed skeleton into mesh data: one quad per slot that shows an attachment, in draw
// order, at the bones' world transforms (the skeleton's space), coloured skeleton x slot x
// attachment, with one sub-mesh per run of slots that draw from the same atlas page. The builder
// reuses its storage and the mesh's, so a mesh rebuilt every frame allocates nothing once both
// have grown. Main thread only, like the meshes it fills.
#pragma once

#include <vector>

#include "engine/assets/mesh.h"
#include "engine/skeleton/skeleton.h"

namespace engine {

class SkeletonMeshBuilder {
 public:
  // Replaces the mesh's positions, colours (times `tint`), uv0 and sub-meshes (at least one,
  // maybe empty).
  void Build(const Skeleton& skeleton, Mesh& mesh, Color tint = {1, 1, 1, 1});
  // The data's page of each sub-mesh of the last build, in sub-mesh order.
  const std::vector<int>& subMeshPages() const { return pages_; }

 private:
  std::vector<std::vector<int>> triangles_;
  std::vector<int> pages_;
};

}  // namespace engine
