// What each shader draws, per pixel: the programs behind the built-in shaders. A fragment gives
// the interpolated vertex channels; the draw state the textures and switches. Internal to the
// renderer.
#pragma once

#include <algorithm>

#include "engine/ui/renderer/draw_state.h"

namespace engine::render {

// Vertex channels, in the order raster vertices carry them.
enum Attribute {
  kR,
  kG,
  kB,
  kA,  // vertex colour
  kU0,
  kV0,  // uv0
  kU1,
  kV1,  // uv1
  kU2,
  kV2,  // uv2
  kU3,
  kV3,  // uv3
  kClipX,
  kClipY,    // position in the root canvas's space (rectangular clipping)
  kNormalZ,  // normal z
  kTangentZ,
  kTangentW,  // tangent z and w
  kAttributeCount
};

struct Fragment {
  const float* a0;
  const float* a1;
  const float* a2;
  float b0, b1, b2;
  float at(int i) const { return a0[i] * b0 + a1[i] * b1 + a2[i] * b2; }
  Rgba color() const { return {at(kR), at(kG), at(kB), at(kA)}; }
};

inline Rgba Grey(Rgba c) {
  const float l = c.r * 0.299f + c.g * 0.587f + c.b * 0.114f;
  return {l, l, l, c.a};
}

struct DefaultProgram {
  static Rgba Shade(const Fragment& f, const DrawState& s) {
    return s.main.Sample(f.at(kU0), f.at(kV0)) * f.color() * s.tint;
  }
};

struct Etc1Program {
  static Rgba Shade(const Fragment& f, const DrawState& s) {
    const float u = f.at(kU0), v = f.at(kV0);
    Rgba c = s.main.Sample(u, v);
    if (!s.alpha.empty()) c.a = s.alpha.Sample(u, v).r;
    return c * f.color() * s.tint;
  }
};

struct AdvancedProgram {
  static Rgba Shade(const Fragment& f, const DrawState& s) {
    const float u = f.at(kU0), v = f.at(kV0);
    Rgba c = s.main.Sample(u, v);
    if (s.alphaFlag && !s.alpha.empty()) c.a = s.alpha.Sample(u, v).r;
    c = c * f.color() * s.tint;
    if (s.glow) c = {c.r * s.glowFactor, c.g * s.glowFactor, c.b * s.glowFactor, c.a};
    if (s.grey) c = Grey(c);
    return c;
  }
};

// World skeletons: the advanced program's alpha texture, and a grey mix of "_Grey" (0 none, 1 all).
struct SkeletonTintProgram {
  static Rgba Shade(const Fragment& f, const DrawState& s) {
    const float u = f.at(kU0), v = f.at(kV0);
    Rgba c = s.main.Sample(u, v);
    if (s.alphaFlag && !s.alpha.empty()) c.a = s.alpha.Sample(u, v).r;
    c = c * f.color() * s.tint;
    if (s.greyAmount > 0) c = c * (1 - s.greyAmount) + Grey(c) * s.greyAmount;
    return c;
  }
};

// Glyphs (uv0 inside the rectangle uv1..uv2 of the atlas) with an outline of normal.z texels in
// the colour (uv3.x, uv3.y, tangent.z, tangent.w).
struct TextOutlineProgram {
  static Rgba Shade(const Fragment& f, const DrawState& s) {
    const float u = f.at(kU0), v = f.at(kV0);
    const float lu = f.at(kU1), lv = f.at(kV1), hu = f.at(kU2), hv = f.at(kV2);
    auto glyph = [&](float x, float y) {
      return x >= lu && x <= hu && y >= lv && y <= hv ? s.main.Sample(x, y).a : 0.f;
    };
    const float width = f.at(kNormalZ);
    const float du = s.main.empty() ? 0 : width / static_cast<float>(s.main.width);
    const float dv = s.main.empty() ? 0 : width / static_cast<float>(s.main.height);
    const float inner = glyph(u, v);
    float outer = inner;
    const float dirs[8][2] = {{1, 0},
                              {-1, 0},
                              {0, 1},
                              {0, -1},
                              {0.7071f, 0.7071f},
                              {-0.7071f, 0.7071f},
                              {0.7071f, -0.7071f},
                              {-0.7071f, -0.7071f}};
    for (const auto& d : dirs) outer = std::max(outer, glyph(u + d[0] * du, v + d[1] * dv));
    const Rgba fill = f.color();
    const Rgba line{f.at(kU3), f.at(kV3), f.at(kTangentZ), f.at(kTangentW)};
    const Rgba c{line.r + (fill.r - line.r) * inner, line.g + (fill.g - line.g) * inner,
                 line.b + (fill.b - line.b) * inner, std::max(inner * fill.a, outer * line.a)};
    return c * s.tint;
  }
};

struct MaskProgram {
  static Rgba Shade(const Fragment& f, const DrawState& s) {
    const float u = f.at(kU0), v = f.at(kV0);
    Rgba c = s.main.Sample(u, v) * f.color() * s.tint;
    for (int i = 0; i < s.maskCount; ++i) c.a *= s.masks[static_cast<size_t>(i)].Sample(u, v).a;
    return c;
  }
};

// Calls f(Program{}) with the program of `program`, so that loops run with it inlined.
template <class F>
void VisitProgram(ShaderProgram program, F&& f) {
  switch (program) {
    case ShaderProgram::UIDefaultETC1:
      return f(Etc1Program{});
    case ShaderProgram::UIAdvanced:
      return f(AdvancedProgram{});
    case ShaderProgram::TextOutline:
      return f(TextOutlineProgram{});
    case ShaderProgram::Mask:
    case ShaderProgram::MultiMask:
      return f(MaskProgram{});
    case ShaderProgram::SkeletonTint:
      return f(SkeletonTintProgram{});
    case ShaderProgram::UIDefault:
    case ShaderProgram::Sprite:
    case ShaderProgram::Blur:
      return f(DefaultProgram{});
  }
}

}  // namespace engine::render
