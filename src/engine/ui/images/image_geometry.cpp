#include "engine/ui/images/image_geometry.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine::detail {

namespace {

constexpr float kDegToRad = 3.14159265358979f / 180.0f;

// Where a ray from `from` (inside the unit square) at `degrees` leaves the square.
Vector2 Exit(Vector2 from, float degrees) {
  const Vector2 d{std::cos(degrees * kDegToRad), std::sin(degrees * kDegToRad)};
  float t = 2;  // longer than any way out of the unit square
  if (std::fabs(d.x) > 1e-6f) t = std::min(t, ((d.x > 0 ? 1.f : 0.f) - from.x) / d.x);
  if (std::fabs(d.y) > 1e-6f) t = std::min(t, ((d.y > 0 ? 1.f : 0.f) - from.y) / d.y);
  const Vector2 p = from + d * std::max(0.f, t);
  return {std::clamp(p.x, 0.f, 1.f), std::clamp(p.y, 0.f, 1.f)};
}

// How far along the sweep (in degrees, 0..360) a direction lies.
float SweepParameter(float degrees, float start, float direction) {
  float t = (degrees - start) * direction;
  t = std::fmod(t, 360.f);
  return t < 0 ? t + 360.f : t;
}

}  // namespace

void AddQuad(VertexHelper& vh, Vector2 lo, Vector2 hi, Vector2 uvLo, Vector2 uvHi, Color32 color) {
  const int start = vh.currentVertCount();
  vh.AddVert({lo.x, lo.y, 0}, color, {uvLo.x, uvLo.y, 0, 0});
  vh.AddVert({lo.x, hi.y, 0}, color, {uvLo.x, uvHi.y, 0, 0});
  vh.AddVert({hi.x, hi.y, 0}, color, {uvHi.x, uvHi.y, 0, 0});
  vh.AddVert({hi.x, lo.y, 0}, color, {uvHi.x, uvLo.y, 0, 0});
  vh.AddTriangle(start, start + 1, start + 2);
  vh.AddTriangle(start + 2, start + 3, start);
}

void AddRadialFill(VertexHelper& vh, const Rect& rect, const Rect& uv, Color32 color, Vector2 center,
                   float startDegrees, float sweepDegrees) {
  const float length = std::fabs(sweepDegrees);
  if (length <= 0) return;
  const float direction = sweepDegrees < 0 ? -1.f : 1.f;
  // The outline in unit-square coordinates: the start ray's exit, the corners passed, the end.
  std::array<Vector2, 8> outline;
  size_t n = 0;
  outline[n++] = Exit(center, startDegrees);
  struct Corner {
    float t;
    Vector2 p;
  };
  std::array<Corner, 4> corners;
  size_t passed = 0;
  for (Vector2 p : {Vector2{0, 0}, Vector2{0, 1}, Vector2{1, 1}, Vector2{1, 0}}) {
    const Vector2 d = p - center;
    if (d.magnitude() < 1e-6f) continue;
    const float t = SweepParameter(std::atan2(d.y, d.x) / kDegToRad, startDegrees, direction);
    if (t > 1e-4f && t < length - 1e-4f) corners[passed++] = {t, p};
  }
  // At most four: an insertion sort by sweep parameter.
  for (size_t i = 1; i < passed; ++i)
    for (size_t j = i; j > 0 && corners[j].t < corners[j - 1].t; --j) std::swap(corners[j], corners[j - 1]);
  for (size_t i = 0; i < passed; ++i) outline[n++] = corners[i].p;
  outline[n++] = Exit(center, startDegrees + sweepDegrees);

  auto vertex = [&](Vector2 p) {
    vh.AddVert({rect.x + p.x * rect.width, rect.y + p.y * rect.height, 0}, color,
               {uv.x + p.x * uv.width, uv.y + p.y * uv.height, 0, 0});
  };
  const int hub = vh.currentVertCount();
  vertex(center);
  for (size_t i = 0; i < n; ++i) vertex(outline[i]);
  for (size_t i = 0; i + 1 < n; ++i) vh.AddTriangle(hub, hub + 1 + static_cast<int>(i), hub + 2 + static_cast<int>(i));
}

}  // namespace engine::detail
