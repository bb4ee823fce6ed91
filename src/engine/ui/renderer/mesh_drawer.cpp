/*
 * Turns canvas, sprite and mesh renderers into rasterizer calls. Each public draw method picks a
 * mesh and builds a DrawState per sub-mesh, then Draw transforms the vertices, filters the
 * triangles and passes them on. BeginCanvas has to come before the canvas renderers it applies to,
 * as it sets the space they are clipped in. The vertex, index and quad buffers are members reused
 * from draw to draw.
 */
#include "engine/ui/renderer/mesh_drawer.h"

#include <algorithm>
#include <cmath>

namespace engine::render {

namespace {

// A mesh may leave a channel empty or short; vertices past its end get the fallback.
template <class T>
T At(const std::vector<T>& channel, size_t i, T fallback) {
  return i < channel.size() ? channel[i] : fallback;
}

bool Finite(float v) { return std::isfinite(v); }

}  // namespace

void MeshDrawer::BeginCanvas(const Canvas& canvas) {
  // Clip rectangles are in the root canvas's space, so a nested canvas must use the root's matrix
  // and not its own.
  const Canvas* root = const_cast<Canvas&>(canvas).rootCanvas();
  world_to_clip_ = root->transform()->worldToLocalMatrix();
}

void MeshDrawer::DrawCanvasRenderer(const CanvasRenderer& renderer, const Transform& t, float groupAlpha, bool pop) {
  const Mesh* mesh = renderer.mesh();
  if (mesh == nullptr || renderer.cull || mesh->vertexCount() == 0) return;
  const int materials = pop ? renderer.popMaterialCount() : renderer.materialCount();
  const Color c = renderer.GetColor();
  // Sub-meshes beyond the material count are not drawn, unlike in DrawMeshRenderer, which repeats
  // the last material.
  for (int sub = 0; sub < mesh->subMeshCount() && sub < materials; ++sub) {
    const Material* material = pop ? renderer.GetPopMaterial(sub) : renderer.GetMaterial(sub);
    if (material == nullptr) continue;
    DrawState state = DrawState::From(material, renderer.texture());
    // The material's own alpha texture wins; the renderer's only fills the gap.
    if (state.alpha.empty()) state.alpha = Sampler::Of(renderer.alphaTexture());
    state.tint = state.tint * Rgba{c.r, c.g, c.b, c.a * groupAlpha};
    if (renderer.cullTransparentMesh && state.tint.a <= 0) continue;
    if (renderer.hasRectClipping()) {
      state.clip = true;
      state.clipRect = renderer.clipRect();
      state.softnessX = renderer.clippingSoftness.x;
      state.softnessY = renderer.clippingSoftness.y;
    }
    Draw(*mesh, sub, t.localToWorldMatrix(), state);
  }
}

void MeshDrawer::DrawSprite(const SpriteRenderer& sprite) {
  const Sprite* s = sprite.sprite();
  if (s == nullptr || s->pixelsPerUnit() <= 0) return;
  const Vector2 size = s->rect().size() / s->pixelsPerUnit();
  const Vector2 pivot = s->pivot() / s->pixelsPerUnit();
  Vector2 lo = -pivot, hi = size - pivot;
  // Mirrors about the pivot: edges at -0.5 and 1.5 become 0.5 and -1.5. The uvs stay with their
  // corners, which turns the picture round.
  if (sprite.flipX) lo.x = -lo.x, hi.x = -hi.x;
  if (sprite.flipY) lo.y = -lo.y, hi.y = -hi.y;
  const Rect uv = s->uvRect();
  quad_.Clear();
  quad_.vertices = {{lo.x, lo.y, 0}, {lo.x, hi.y, 0}, {hi.x, hi.y, 0}, {hi.x, lo.y, 0}};
  quad_.colors32.assign(4, Color32::From(sprite.color));
  quad_.uv0 = {{uv.xMin(), uv.yMin(), 0, 0},
               {uv.xMin(), uv.yMax(), 0, 0},
               {uv.xMax(), uv.yMax(), 0, 0},
               {uv.xMax(), uv.yMin(), 0, 0}};
  quad_.SetTriangles({0, 1, 2, 2, 3, 0});
  Draw(quad_, 0, sprite.transform()->localToWorldMatrix(), DrawState::From(sprite.sharedMaterial(), s->texture()));
}

void MeshDrawer::DrawMeshRenderer(const MeshRenderer& renderer) {
  const Mesh* mesh = renderer.mesh();
  if (mesh == nullptr || mesh->vertexCount() == 0) return;
  const std::vector<Ref<Material>>& materials = renderer.sharedMaterials();
  const Matrix4x4 localToWorld = renderer.transform()->localToWorldMatrix();
  for (int sub = 0; sub < mesh->subMeshCount(); ++sub) {
    // The last material serves the sub-meshes left over: two materials on four sub-meshes give 0,
    // 1, 1, 1.
    const Material* material = materials.empty()
                                   ? renderer.sharedMaterial()
                                   : materials[std::min(static_cast<size_t>(sub), materials.size() - 1)].get();
    if (material != nullptr) Draw(*mesh, sub, localToWorld, DrawState::From(material, nullptr));
  }
}

void MeshDrawer::Draw(const Mesh& mesh, int subMesh, const Matrix4x4& localToWorld, const DrawState& state) {
  const Matrix4x4 toPixels = world_to_pixels_ * localToWorld;
  const Matrix4x4 toClip = world_to_clip_ * localToWorld;
  const size_t n = mesh.vertices.size();
  vertices_.resize(n);
  bad_.assign(n, 0);
  const Color32 white{255, 255, 255, 255};
  for (size_t i = 0; i < n; ++i) {
    const Vector3 p = mesh.vertices[i];
    const Vector4 h = toPixels * Vector4{p.x, p.y, p.z, 1};
    RasterVertex& v = vertices_[i];
    // Written as a negation so that a NaN w fails too. A w near or below zero lies at or behind
    // the camera, where the division would give a meaningless position.
    if (!(h.w > 1e-6f) || !Finite(h.x) || !Finite(h.y)) {
      bad_[i] = 1;
      continue;
    }
    v.invW = h.w == 1.f ? 1.f : 1.f / h.w;
    v.x = h.x * v.invW;
    v.y = h.y * v.invW;
    // Finite values can still overflow in the division: 1e35 at a w of 1e-5 exceeds what a float
    // holds.
    if (!Finite(v.x) || !Finite(v.y)) {
      bad_[i] = 1;
      continue;
    }
    const Color32 c = At(mesh.colors32, i, white);
    const Vector4 uv0 = At(mesh.uv0, i, Vector4{}), uv1 = At(mesh.uv1, i, Vector4{});
    const Vector4 uv2 = At(mesh.uv2, i, Vector4{}), uv3 = At(mesh.uv3, i, Vector4{});
    const Vector3 normal = At(mesh.normals, i, Vector3{0, 0, -1});
    const Vector4 tangent = At(mesh.tangents, i, Vector4{1, 0, 0, -1});
    const Vector3 clip = state.clip ? toClip.MultiplyPoint3x4(p) : Vector3{};
    // The order must match the Attribute enum, by which the programs read the channels.
    const float attrs[kAttributeCount] = {c.r / 255.f, c.g / 255.f, c.b / 255.f, c.a / 255.f, uv0.x,    uv0.y,
                                          uv1.x,       uv1.y,       uv2.x,       uv2.y,       uv3.x,    uv3.y,
                                          clip.x,      clip.y,      normal.z,    tangent.z,   tangent.w};
    std::copy(attrs, attrs + kAttributeCount, v.attr);
  }
  const std::vector<int>& triangles = mesh.GetTriangles(subMesh);
  indices_.clear();
  // An incomplete triangle at the end is ignored: 7 indices give two triangles.
  for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
    const int a = triangles[t], b = triangles[t + 1], c = triangles[t + 2];
    // Negative indices are ruled out first, since the cast to size_t would turn them into huge
    // values.
    if (a < 0 || b < 0 || c < 0 || static_cast<size_t>(std::max({a, b, c})) >= n) continue;
    // One bad corner drops the whole triangle; it is not cut at the camera plane. The slot of a
    // bad vertex may still hold values from an earlier draw, so it must not reach the rasterizer.
    if (bad_[static_cast<size_t>(a)] || bad_[static_cast<size_t>(b)] || bad_[static_cast<size_t>(c)]) continue;
    indices_.insert(indices_.end(), {a, b, c});
  }
  DrawTriangles(target_, state, vertices_, indices_);
}

}  // namespace engine::render
