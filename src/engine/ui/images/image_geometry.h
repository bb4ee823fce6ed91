// Mesh pieces of images: axis-aligned quads and radial fills. Internal to the images module.
#pragma once

#include "engine/core/rect.h"
#include "engine/ui/graphics/vertex_helper.h"

namespace engine::detail {

// A quad from `lo` to `hi` with texture coordinates from `uvLo` to `uvHi`.
void AddQuad(VertexHelper& vh, Vector2 lo, Vector2 hi, Vector2 uvLo, Vector2 uvHi, Color32 color);

// The part of `rect` swept from `startDegrees` by `sweepDegrees` (negative: clockwise) around
// `center` (a point of the unit square mapped onto `rect`), as a fan of triangles; texture
// coordinates follow the position across `uv`.
void AddRadialFill(VertexHelper& vh, const Rect& rect, const Rect& uv, Color32 color, Vector2 center,
                   float startDegrees, float sweepDegrees);

}  // namespace engine::detail
