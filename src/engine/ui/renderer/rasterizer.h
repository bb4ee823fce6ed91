// The software rasterizer: textured, vertex-coloured triangles with alpha blending, a stencil
// test and rectangular clipping, into RGBA8 pixels. Positions are target pixels, y up from the
// bottom row; triangles of either winding draw, edges shared by two triangles are drawn once.
// Internal to the renderer; main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/rect.h"
#include "engine/ui/renderer/draw_state.h"
#include "engine/ui/renderer/programs.h"

namespace engine::render {

// Pixels drawn into: rows from the top, 4 bytes each, and one stencil byte per pixel.
struct Target {
  uint8_t* rgba = nullptr;
  uint8_t* stencil = nullptr;
  int width = 0, height = 0;
  // Pixels outside are never touched (the camera's viewport).
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

struct RasterVertex {
  float x, y;  // target pixels
  float invW;  // 1 / clip w, for perspective-correct channels (1 when affine)
  float attr[kAttributeCount];
};

// Draws triangles (index triples into `vertices`) with `state`.
void DrawTriangles(const Target& target, const DrawState& state, const std::vector<RasterVertex>& vertices,
                   const std::vector<int>& indices);

// Fills the target's viewport with a colour (and clears its stencil).
void Clear(const Target& target, Rgba color);

}  // namespace engine::render
