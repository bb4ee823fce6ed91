/*
 * Stores the polygon paths and tests points against them in local space. One parity flag runs
 * through all paths, so a path inside another cuts a hole.
 */
#include "engine/ui/world/polygon_collider_2d.h"

#include "engine/core/gameobject.h"

namespace engine {

void PolygonCollider2D::set_pathCount(int count) { paths_.resize(static_cast<size_t>(std::max(0, count))); }

const std::vector<Vector2>& PolygonCollider2D::GetPath(int index) const {
  static const std::vector<Vector2> none;
  return index >= 0 && index < pathCount() ? paths_[static_cast<size_t>(index)] : none;
}

void PolygonCollider2D::SetPath(int index, std::vector<Vector2> points) {
  if (index < 0) return;
  if (index >= pathCount()) set_pathCount(index + 1);
  paths_[static_cast<size_t>(index)] = std::move(points);
}

bool PolygonCollider2D::OverlapPoint(Vector2 worldPoint) const {
  if (!worldPoint.finite()) return false;
  const Vector3 local3 = transform()->InverseTransformPoint({worldPoint.x, worldPoint.y, transform()->position().z});
  // The paths are stored without the offset, so the point is shifted back instead.
  const Vector2 p = Vector2{local3.x, local3.y} - offset;
  bool inside = false;
  for (const auto& path : paths_) {
    const size_t n = path.size();
    if (n < 3) continue;
    // Even-odd crossings of a ray towards +x.
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
      const Vector2 a = path[i], b = path[j];
      // The first test skips horizontal edges, which also keeps the divisor from being zero. With
      // a = (4,4), b = (0,0) and p = (1,2) the edge is crossed at x = 2, right of p, so the flag
      // flips.
      if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
    }
  }
  return inside;
}

}  // namespace engine
