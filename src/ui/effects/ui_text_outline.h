// An outline around text drawn in one pass of the shader "UI/UI-Text-OutLine" instead of
// copies of the glyph mesh: every glyph triangle grows outward by outlineWidth in x and y, its
// uv0 grows to match, and spare channels carry what the shader needs: uv1 and uv2 the
// triangle's own uv rectangle (the shader samples only inside it), normal.z the width, and
// (uv3.x, uv3.y, tangent.z, tangent.w) the outline colour. Colour and width travel in the
// vertices, so texts with different outlines can share one material. A triangle with an edge
// of length 0 keeps its size. The mesh is processed whether or not the component is enabled.
// All outlines of an engine share one vertex list. Main thread only (the shared list assumes
// one rebuild at a time).
#pragma once

#include <vector>

#include "engine/ui/graphics/base_mesh_effect.h"

namespace qv {

class UITextOutLine : public engine::BaseMeshEffect {
 public:
  engine::Color outlineColor{0, 0, 0, 1};
  // In the text's local units.
  int outlineWidth = 1;

  // Marks the graphic's vertices dirty.
  void Refresh() { BaseMeshEffect::Refresh(); }
  // Grows and annotates every triangle of a triangle stream in place.
  void ModifyVertices(std::vector<engine::UIVertex>& stream) const;
  void ModifyMesh(engine::VertexHelper& vertexHelper) override;
  using BaseMeshEffect::ModifyMesh;

  // Gives the graphic an outline material and its canvas the extra channels.
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void ProcessTriangle(engine::UIVertex* v) const;
};

}  // namespace qv
