// Recolours every vertex of the graphic on its object: each vertex colour combined with one
// colour by a blend mode (Multiply, Additive, Subtractive, or Override with the colour itself),
// all four channels, clamped to bytes. Acts only while active. Main thread only.
#pragma once

#include <vector>

#include "engine/ui/graphics/base_mesh_effect.h"

namespace qv::QuorvanUI {

class UIColorBlend : public engine::BaseMeshEffect {
 public:
  enum class BlendMode { Multiply = 0, Additive = 1, Subtractive = 2, Override = 3 };

  BlendMode blendMode() const { return _blendMode; }
  void set_blendMode(BlendMode mode);
  engine::Color color() const { return _color; }
  void set_color(engine::Color c);

  // Marks the graphic's vertices dirty.
  void Refresh() { BaseMeshEffect::Refresh(); }
  // Blends the colours of `vertices` in place.
  void ModifyVertices(std::vector<engine::UIVertex>& vertices) const;
  void ModifyMesh(engine::VertexHelper& vertexHelper) override;
  using BaseMeshEffect::ModifyMesh;

 private:
  BlendMode _blendMode = BlendMode::Override;
  engine::Color _color = engine::Color::white();
  std::vector<engine::UIVertex> stream_;
};

}  // namespace qv::QuorvanUI
