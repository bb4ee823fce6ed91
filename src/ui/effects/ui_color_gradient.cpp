/*
 * Turns each vertex's place into two fractions, vertical and horizontal, and mixes the four edge
 * colours by them. ModifyMesh passes the triangle stream to ModifyVertices, which takes the
 * fractions from the positions (PaintWhole) or from the index in the stream (PaintGlyphs). Setters
 * only store and request a rebuild.
 */
#include "ui/effects/ui_color_gradient.h"

#include <algorithm>
#include <cmath>

#include "ui/effects/triangle_stream.h"

namespace qv::QuorvanUI {

namespace {

// Where `value` lies between `low` and `high`; 0 for an empty extent, never NaN.
float Fraction(float value, float low, float high) {
  const float f = (value - low) / (high - low);
  // A graphic without height gives 0 / 0, which is NaN; 0 picks the bottom or left colour instead.
  return std::isfinite(f) ? f : 0.f;
}

}  // namespace

void UIColorGradient::set_meshType(GradientMeshType type) {
  _meshType = type;
  Refresh();
}
void UIColorGradient::set_direction(GradientDirection direction) {
  _direction = direction;
  Refresh();
}
void UIColorGradient::set_colorTop(engine::Color c) {
  _colorTop = c;
  Refresh();
}
void UIColorGradient::set_colorBottom(engine::Color c) {
  _colorBottom = c;
  Refresh();
}
void UIColorGradient::set_colorLeft(engine::Color c) {
  _colorLeft = c;
  Refresh();
}
void UIColorGradient::set_colorRight(engine::Color c) {
  _colorRight = c;
  Refresh();
}

engine::Color UIColorGradient::ColorAt(float v, float h) const {
  const engine::Color vertical = engine::Color::Lerp(_colorBottom, _colorTop, v);
  const engine::Color horizontal = engine::Color::Lerp(_colorLeft, _colorRight, h);
  switch (_direction) {
    case GradientDirection::Vertical:
      return vertical;
    case GradientDirection::Horizontal:
      return horizontal;
    case GradientDirection::Both:
      break;
  }
  // Multiplied channel by channel, so a pair left white does not alter the other gradient.
  return vertical * horizontal;
}

void UIColorGradient::PaintWhole(std::vector<engine::UIVertex>& vertices) const {
  // Starting at 0 is what takes in the pivot: for y from 10 to 50, minY stays 0 and the lowest
  // vertex gets 10 / 50 = 0.2.
  float minX = 0, maxX = 0, minY = 0, maxY = 0;
  for (const engine::UIVertex& v : vertices) {
    minX = std::min(minX, v.position.x);
    maxX = std::max(maxX, v.position.x);
    minY = std::min(minY, v.position.y);
    maxY = std::max(maxY, v.position.y);
  }
  for (engine::UIVertex& v : vertices)
    v.color = engine::Color32::From(ColorAt(Fraction(v.position.y, minY, maxY), Fraction(v.position.x, minX, maxX)));
}

void UIColorGradient::PaintGlyphs(std::vector<engine::UIVertex>& vertices) const {
  // Corner of each stream place k: 0 and 5 top-left, 1 top-right, 2 and 3 bottom-right, 4
  // bottom-left, as fractions (v, h).
  static constexpr float kCorner[6][2] = {{1, 0}, {1, 1}, {0, 1}, {0, 1}, {0, 0}, {1, 0}};
  engine::Color32 colors[6];
  // Every glyph gets the same six colours, so they are computed once.
  for (size_t k = 0; k < 6; ++k) colors[k] = engine::Color32::From(ColorAt(kCorner[k][0], kCorner[k][1]));
  // Relies on glyphs being six vertices each from the start of the stream: vertex 8 is place 2 of
  // the second glyph, its bottom-right.
  for (size_t i = 0; i < vertices.size(); ++i) vertices[i].color = colors[i % 6];
}

void UIColorGradient::ModifyVertices(std::vector<engine::UIVertex>& vertices) const {
  if (_meshType == GradientMeshType::Text) {
    PaintGlyphs(vertices);
  } else {
    PaintWhole(vertices);
  }
}

void UIColorGradient::ModifyMesh(engine::VertexHelper& vertexHelper) {
  if (!IsActive()) return;
  ReworkTriangleStream(vertexHelper, stream_, [this](std::vector<engine::UIVertex>& s) { ModifyVertices(s); });
}

}  // namespace qv::QuorvanUI
