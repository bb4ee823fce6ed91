// Turns what the scene holds (canvas renderers' meshes, sprite and mesh renderers) into
// rasterizer draws for one target and one world-to-pixels mapping: vertices through the object's
// placement, materials into draw states, tints, clipping in the root canvas's space. Meshes with
// non-finite positions drop the triangles concerned. Internal to the renderer.
#pragma once

#include <vector>

#include "engine/core/matrix4x4.h"
#include "engine/ui/canvas/canvas.h"
#include "engine/ui/canvas/canvas_renderer.h"
#include "engine/ui/renderer/rasterizer.h"
#include "engine/ui/world/mesh_renderer.h"
#include "engine/ui/world/renderer.h"

namespace engine::render {

class MeshDrawer {
 public:
  MeshDrawer(const Target& target, const Matrix4x4& worldToPixels) : target_(target), world_to_pixels_(worldToPixels) {}

  // Canvas renderers that follow clip in the root canvas of `canvas`.
  void BeginCanvas(const Canvas& canvas);
  // The renderer's mesh on `t` with its materials (or, with `pop`, its pop materials).
  void DrawCanvasRenderer(const CanvasRenderer& renderer, const Transform& t, float groupAlpha, bool pop);
  void DrawSprite(const SpriteRenderer& sprite);
  // The mesh of the renderer's mesh filter, each sub-mesh with its shared material.
  void DrawMeshRenderer(const MeshRenderer& renderer);

 private:
  void Draw(const Mesh& mesh, int subMesh, const Matrix4x4& localToWorld, const DrawState& state);

  Target target_;
  Matrix4x4 world_to_pixels_;
  Matrix4x4 world_to_clip_;
  std::vector<RasterVertex> vertices_;
  std::vector<int> indices_;
  std::vector<uint8_t> bad_;  // vertices that cannot be drawn
  Mesh quad_{"SpriteQuad"};
};

}  // namespace engine::render
