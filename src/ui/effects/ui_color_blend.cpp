/*
 * Setters store a value and request a rebuild; ModifyMesh then runs ModifyVertices over the
 * triangle stream. Each result depends only on the vertex's incoming colour and _color.
 */
#include "ui/effects/ui_color_blend.h"

#include "ui/effects/triangle_stream.h"

namespace qv::QuorvanUI {

namespace {

engine::Color Blend(UIColorBlend::BlendMode mode, engine::Color c, engine::Color with) {
  switch (mode) {
    case UIColorBlend::BlendMode::Multiply:
      return c * with;
    case UIColorBlend::BlendMode::Additive:
      // Sums may leave the range 0 to 1, as 0.8 + 0.5 = 1.3 does; the conversion to Color32 clamps
      // them.
      return {c.r + with.r, c.g + with.g, c.b + with.b, c.a + with.a};
    case UIColorBlend::BlendMode::Subtractive:
      return {c.r - with.r, c.g - with.g, c.b - with.b, c.a - with.a};
    case UIColorBlend::BlendMode::Override:
      break;
  }
  // Override ends here, as does a number outside the enum.
  return with;
}

}  // namespace

void UIColorBlend::set_blendMode(BlendMode mode) {
  _blendMode = mode;
  Refresh();
}

void UIColorBlend::set_color(engine::Color c) {
  _color = c;
  Refresh();
}

void UIColorBlend::ModifyVertices(std::vector<engine::UIVertex>& vertices) const {
  for (engine::UIVertex& v : vertices) v.color = engine::Color32::From(Blend(_blendMode, v.color.ToColor(), _color));
}

void UIColorBlend::ModifyMesh(engine::VertexHelper& vertexHelper) {
  if (!IsActive()) return;
  ReworkTriangleStream(vertexHelper, stream_, [this](std::vector<engine::UIVertex>& s) { ModifyVertices(s); });
}

}  // namespace qv::QuorvanUI
