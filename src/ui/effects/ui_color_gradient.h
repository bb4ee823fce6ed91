// Paints the vertices of the graphic on its object with a gradient, replacing their colours:
// vertical (bottom to top), horizontal (left to right) or both multiplied. Mode Whole spreads it
// over the graphic's extent (which always includes its pivot point); mode Text paints it inside
// every glyph, whose two triangles are six stream vertices: 0 and 5 top-left, 1 top-right, 2
// and 3 bottom-right, 4 bottom-left. Acts only while active. Main thread only.
#pragma once

#include <vector>

#include "engine/ui/graphics/base_mesh_effect.h"

namespace qv::QuorvanUI {

class UIColorGradient : public engine::BaseMeshEffect {
 public:
  enum class GradientDirection { Vertical = 0, Horizontal = 1, Both = 2 };
  enum class GradientMeshType { Whole = 0, Text = 1 };

  GradientMeshType meshType() const { return _meshType; }
  void set_meshType(GradientMeshType type);
  GradientDirection direction() const { return _direction; }
  void set_direction(GradientDirection direction);
  engine::Color colorTop() const { return _colorTop; }
  void set_colorTop(engine::Color c);
  engine::Color colorBottom() const { return _colorBottom; }
  void set_colorBottom(engine::Color c);
  engine::Color colorLeft() const { return _colorLeft; }
  void set_colorLeft(engine::Color c);
  engine::Color colorRight() const { return _colorRight; }
  void set_colorRight(engine::Color c);

  // Marks the graphic's vertices dirty.
  void Refresh() { BaseMeshEffect::Refresh(); }
  // Paints the colours of a triangle stream in place.
  void ModifyVertices(std::vector<engine::UIVertex>& vertices) const;
  void ModifyMesh(engine::VertexHelper& vertexHelper) override;
  using BaseMeshEffect::ModifyMesh;

 private:
  void PaintWhole(std::vector<engine::UIVertex>& vertices) const;
  void PaintGlyphs(std::vector<engine::UIVertex>& vertices) const;
  // The colour at fractions v (bottom 0, top 1) and h (left 0, right 1) of the direction.
  engine::Color ColorAt(float v, float h) const;

  GradientMeshType _meshType = GradientMeshType::Whole;
  GradientDirection _direction = GradientDirection::Vertical;
  engine::Color _colorTop = engine::Color::white();
  engine::Color _colorBottom = engine::Color::white();
  engine::Color _colorLeft = engine::Color::white();
  engine::Color _colorRight = engine::Color::white();
  std::vector<engine::UIVertex> stream_;
};

}  // namespace qv::QuorvanUI
