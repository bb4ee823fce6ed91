// Mesh effects that draw the graphic's mesh again behind itself in one colour: Shadow once,
// offset by effectDistance; Outline four times, offset by (+x, +y), (+x, -y), (-x, +y) and
// (-x, -y). With useGraphicAlpha the copies take each vertex's alpha times the effect colour's.
// Main thread only.
#pragma once

#include <vector>

#include "engine/ui/graphics/base_mesh_effect.h"

namespace engine {

class Shadow : public BaseMeshEffect {
 public:
  Color effectColor() const { return effect_color_; }
  void set_effectColor(Color c);
  // Components beyond +-600 are clamped.
  Vector2 effectDistance() const { return effect_distance_; }
  void set_effectDistance(Vector2 d);
  bool useGraphicAlpha() const { return use_graphic_alpha_; }
  void set_useGraphicAlpha(bool on);

  void ModifyMesh(VertexHelper& vh) override;

 protected:
  // Appends a copy of stream[start, end) offset by (x, y) in the effect colour, moving the
  // originals behind the copies' end: stream grows by end - start.
  void ApplyShadow(std::vector<UIVertex>& stream, Color32 color, size_t start, size_t end, float x, float y) const;
  std::vector<UIVertex> stream_;

 private:
  Color effect_color_{0, 0, 0, 0.5f};
  Vector2 effect_distance_{1, -1};
  bool use_graphic_alpha_ = true;
};

class Outline final : public Shadow {
 public:
  void ModifyMesh(VertexHelper& vh) override;
};

}  // namespace engine
