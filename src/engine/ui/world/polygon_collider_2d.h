// A 2D collider made of polygons (paths of points in local space, moved by `offset`); a point
// lies inside when it is inside an odd number of them. Used for hit areas that are not
// rectangles. Main thread only.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class PolygonCollider2D final : public Collider2D {
 public:
  Vector2 offset;

  int pathCount() const { return static_cast<int>(paths_.size()); }
  // At least 0; new paths start empty.
  void set_pathCount(int count);
  // Empty for a missing path.
  const std::vector<Vector2>& GetPath(int index) const;
  // Sets a path, adding paths up to `index` when needed (negative indices are ignored).
  void SetPath(int index, std::vector<Vector2> points);
  // The first path.
  const std::vector<Vector2>& points() const { return GetPath(0); }
  void set_points(std::vector<Vector2> points) { SetPath(0, std::move(points)); }

  // Whether the world point (its x and y) lies inside the collider.
  bool OverlapPoint(Vector2 worldPoint) const;

 private:
  std::vector<std::vector<Vector2>> paths_{1};
};

}  // namespace engine
