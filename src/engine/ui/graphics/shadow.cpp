/*
 * Flattens the graphic's mesh to a triangle stream, inserts tinted, shifted copies ahead of the
 * originals and rebuilds the mesh from it. Shadow and Outline share ApplyShadow and the scratch
 * buffer stream_. The setters refresh on a changed value.
 */
#include "engine/ui/graphics/shadow.h"

#include <algorithm>

namespace engine {

namespace {
constexpr float kMaxDistance = 600;
}

void Shadow::set_effectColor(Color c) {
  if (c == effect_color_) return;
  effect_color_ = c;
  Refresh();
}

void Shadow::set_effectDistance(Vector2 d) {
  if (!d.finite()) return;
  // Clamping comes before the comparison, so setting x to 1000 twice stores 600 and refreshes
  // once.
  d = {std::clamp(d.x, -kMaxDistance, kMaxDistance), std::clamp(d.y, -kMaxDistance, kMaxDistance)};
  if (d == effect_distance_) return;
  effect_distance_ = d;
  Refresh();
}

void Shadow::set_useGraphicAlpha(bool on) {
  if (on == use_graphic_alpha_) return;
  use_graphic_alpha_ = on;
  Refresh();
}

void Shadow::ApplyShadow(std::vector<UIVertex>& stream, Color32 color, size_t start, size_t end, float x,
                         float y) const {
  // Copies go first so that the originals draw over them: the stream becomes
  // [.. copy of start..end .. original start..end ..].
  const size_t count = end - start, before = stream.size();
  stream.resize(before + count);
  auto at = [&stream](size_t i) { return stream.begin() + static_cast<std::ptrdiff_t>(i); };
  // The ranges can overlap, so the tail moves from its end. With 6 vertices and range 0..3, items
  // 0..5 go to 3..8, then 3..5 are copied to 0..2.
  std::move_backward(at(start), at(before), at(before + count));
  std::copy(at(start + count), at(end + count), at(start));
  for (size_t i = start; i < end; ++i) {
    UIVertex& v = stream[i];
    v.position.x += x;
    v.position.y += y;
    Color32 c = color;
    // Reads the original's alpha before the colour is overwritten: 128 times 128 gives 64.
    if (use_graphic_alpha_) c.a = static_cast<uint8_t>(c.a * v.color.a / 255);
    v.color = c;
  }
}

void Shadow::ModifyMesh(VertexHelper& vh) {
  if (!IsActive()) return;
  vh.GetUIVertexStream(stream_);
  ApplyShadow(stream_, Color32::From(effect_color_), 0, stream_.size(), effect_distance_.x, effect_distance_.y);
  vh.Clear();
  vh.AddUIVertexTriangleStream(stream_);
}

void Outline::ModifyMesh(VertexHelper& vh) {
  if (!IsActive()) return;
  vh.GetUIVertexStream(stream_);
  const size_t n = stream_.size();
  const Color32 c = Color32::From(effectColor());
  const Vector2 d = effectDistance();
  // Each pass copies the original mesh, which always sits at the stream's end.
  const float offsets[4][2] = {{d.x, d.y}, {d.x, -d.y}, {-d.x, d.y}, {-d.x, -d.y}};
  for (size_t pass = 0; pass < 4; ++pass) {
    // With n = 6 the originals start at 0, 6, 12 and 18, and end up last of 30 vertices.
    const size_t start = pass * n;
    ApplyShadow(stream_, c, start, start + n, offsets[pass][0], offsets[pass][1]);
  }
  vh.Clear();
  vh.AddUIVertexTriangleStream(stream_);
}

}  // namespace engine
