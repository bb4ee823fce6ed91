/*
 * Prepares text meshes for a shader that draws the outline in the same pass as the glyphs. Awake
 * sets the material and opens the canvas channels that carry the outline data. When a mesh is
 * modified, ModifyMesh passes it to ReworkTriangleStream with a callback that runs ModifyVertices,
 * which treats the vertices three at a time. The scratch list is one engine-wide module, so two
 * rebuilds must not overlap.
 */
#include "ui/effects/ui_text_outline.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/asset_store.h"
#include "engine/core/engine.h"
#include "engine/ui/canvas/canvas.h"
#include "ui/effects/triangle_stream.h"

namespace qv {

namespace {

using engine::Vector2;
using engine::Vector3;

// The vertex list every outline of the engine reuses.
struct SharedVertexList {
  explicit SharedVertexList(engine::Engine&) {}
  std::vector<engine::UIVertex> s_VetexList;
};

Vector2 Uv(const engine::UIVertex& v) { return {v.uv0.x, v.uv0.y}; }
Vector2 Flat(Vector3 p) { return {p.x, p.y}; }

// |x| of the unit vector along `edge` (0 for an empty edge).
float Horizontalness(Vector2 edge) {
  const float length = edge.magnitude();
  return length > 0 ? std::fabs(edge.x / length) : 0.f;
}

}  // namespace

void UITextOutLine::Awake() {
  engine::Graphic* g = graphic();
  if (g == nullptr) return;
  g->set_material(engine::NewAsset<engine::Material>("UI-Text-OutLine", "UI/UI-Text-OutLine"));
  if (engine::Canvas* canvas = g->canvas()) {
    using Channels = engine::AdditionalCanvasShaderChannels;
    // The new flags are or-ed in so that channels already switched on for other graphics of the
    // canvas stay on.
    canvas->additionalShaderChannels = canvas->additionalShaderChannels | Channels::TexCoord1 | Channels::TexCoord2 |
                                       Channels::TexCoord3 | Channels::Normal | Channels::Tangent;
  }
  Refresh();
}

void UITextOutLine::OnEnable() {
  BaseMeshEffect::OnEnable();
  if (engine::Graphic* g = graphic()) g->SetMaterialDirty();
}

void UITextOutLine::OnDisable() {
  BaseMeshEffect::OnDisable();
  if (engine::Graphic* g = graphic()) g->SetMaterialDirty();
}

void UITextOutLine::ProcessTriangle(engine::UIVertex* v) const {
  const Vector2 p1 = Flat(v[0].position), p2 = Flat(v[1].position), p3 = Flat(v[2].position);
  const Vector2 uv1 = Uv(v[0]), uv2 = Uv(v[1]), uv3 = Uv(v[2]);
  const Vector2 centre{(std::min({p1.x, p2.x, p3.x}) + std::max({p1.x, p2.x, p3.x})) / 2,
                       (std::min({p1.y, p2.y, p3.y}) + std::max({p1.y, p2.y, p3.y})) / 2};
  // The edge closer to horizontal gives the uv change per unit of x, the other one per unit of y.
  const bool firstAlongX = Horizontalness(p2 - p1) > Horizontalness(p3 - p2);
  const Vector2 edgeX = firstAlongX ? p2 - p1 : p3 - p2, edgeY = firstAlongX ? p3 - p2 : p2 - p1;
  const Vector2 uvX = firstAlongX ? uv2 - uv1 : uv3 - uv2, uvY = firstAlongX ? uv3 - uv2 : uv2 - uv1;
  // These bounds come from the uv before the loop grows it; taken afterwards, they would let the
  // shader sample neighbouring glyphs.
  const Vector2 uvMin{std::min({uv1.x, uv2.x, uv3.x}), std::min({uv1.y, uv2.y, uv3.y})};
  const Vector2 uvMax{std::max({uv1.x, uv2.x, uv3.x}), std::max({uv1.y, uv2.y, uv3.y})};
  const float lengthX = edgeX.magnitude(), lengthY = edgeY.magnitude();
  // An edge of length 0 has no uv per unit: such a triangle keeps its size.
  const bool extend = lengthX > 0 && lengthY > 0 && std::isfinite(lengthX) && std::isfinite(lengthY);
  // The sign makes the rate independent of the edge's direction. An edge (10, 0) with uv change
  // 0.2 gives 0.02 per unit, and the reverse edge (-10, 0) with change -0.2 gives 0.02 as well.
  const Vector2 uvPerX = extend ? uvX * ((edgeX.x > 0 ? 1.f : -1.f) / lengthX) : Vector2{};
  const Vector2 uvPerY = extend ? uvY * ((edgeY.y > 0 ? 1.f : -1.f) / lengthY) : Vector2{};
  const float width = static_cast<float>(outlineWidth);
  for (int i = 0; i < 3; ++i) {
    engine::UIVertex& vertex = v[i];
    if (extend) {
      // Corners move away from the centre of the bounding box. With x from 0 to 10 and width 1 the
      // triangle spans -1 to 11, and at 0.02 uv per unit a uv range of 0 to 0.2 becomes -0.02 to
      // 0.22, so the glyph itself keeps its scale.
      const float ox = vertex.position.x > centre.x ? width : -width;
      const float oy = vertex.position.y > centre.y ? width : -width;
      vertex.position.x += ox;
      vertex.position.y += oy;
      const Vector2 uv = Uv(vertex) + uvPerX * ox + uvPerY * oy;
      vertex.uv0.x = uv.x;
      vertex.uv0.y = uv.y;
    }
    vertex.uv1 = {uvMin.x, uvMin.y, 0, 0};
    vertex.uv2 = {uvMax.x, uvMax.y, 0, 0};
    vertex.normal = {0, 0, width};
    vertex.tangent = {0, 0, outlineColor.b, outlineColor.a};
    vertex.uv3 = {outlineColor.r, outlineColor.g, 0, 0};
  }
}

void UITextOutLine::ModifyVertices(std::vector<engine::UIVertex>& stream) const {
  // The bound leaves an incomplete last triangle untouched: of 7 vertices, those from 0 to 5 are
  // processed and vertex 6 is not.
  for (size_t i = 0; i + 2 < stream.size(); i += 3) ProcessTriangle(&stream[i]);
}

void UITextOutLine::ModifyMesh(engine::VertexHelper& vertexHelper) {
  std::vector<engine::UIVertex>& list = engine::Engine::Current().Module<SharedVertexList>().s_VetexList;
  ReworkTriangleStream(vertexHelper, list, [this](std::vector<engine::UIVertex>& s) { ModifyVertices(s); });
}

}  // namespace qv
