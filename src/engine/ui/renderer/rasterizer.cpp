/*
 * Draws indexed triangles into an RGBA8 buffer on the CPU. DrawTriangles has VisitProgram turn the
 * state's program into a type, DrawAll passes index triples to Raster in order, and Raster walks
 * the pixel centres a triangle covers. A pixel must pass coverage, clipping and the stencil test
 * before it is shaded; then it may update the stencil, and blending comes last. Raster and Clear
 * rely on the target's viewport lying within its width and height, since neither checks it against
 * the buffer.
 */
#include "engine/ui/renderer/rasterizer.h"

#include <algorithm>
#include <cmath>

namespace engine::render {

namespace {

// Raster masks both `ref` and the stored `value` with readMask first, so the same bits are
// compared. The reference is the left operand: with compare 2, ref 1 passes over a stored 3 and
// ref 3 fails over a stored 1.
bool StencilPasses(int compare, int ref, int value) {
  switch (compare) {
    case 1:
      return false;  // never
    case 2:
      return ref < value;  // less
    case 3:
      return ref == value;  // equal
    case 4:
      return ref <= value;  // less or equal
    case 5:
      return ref > value;  // greater
    case 6:
      return ref != value;  // not equal
    case 7:
      return ref >= value;  // greater or equal
    default:
      return true;  // always (and disabled)
  }
}

// Computes the new byte only; the caller applies the write mask. Cases 3 and 4 stop at 255 and 0,
// while 6 and 7 wrap, 255 to 0 and 0 to 255.
uint8_t StencilApply(int op, int ref, uint8_t value) {
  switch (op) {
    case 1:
      return 0;
    case 2:
      return static_cast<uint8_t>(ref);
    case 3:
      return value == 255 ? value : static_cast<uint8_t>(value + 1);
    case 4:
      return value == 0 ? value : static_cast<uint8_t>(value - 1);
    case 5:
      return static_cast<uint8_t>(~value);
    case 6:
      return static_cast<uint8_t>(value + 1);
    case 7:
      return static_cast<uint8_t>(value - 1);
    default:
      return value;
  }
}

// Source-over blending in bytes: dst = src * a + dst * (1 - a), alpha = a + dstA * (1 - a).
void Blend(uint8_t* p, Rgba c, int colorMask) {
  const int a = ToByte(c.a);
  if (a == 0) return;
  // A source alpha of 255 lets the colour formula also produce a + dstA * (1 - a). Adding 127
  // rounds to nearest: 200 at a = 128 over 100 gives (25600 + 12700 + 127) / 255 = 150.
  const uint8_t src[4] = {ToByte(c.r), ToByte(c.g), ToByte(c.b), 255};
  const int keep = 255 - a;
  static constexpr int kChannelBit[4] = {8, 4, 2, 1};
  for (int i = 0; i < 4; ++i) {
    if ((colorMask & kChannelBit[i]) == 0) continue;
    p[i] = static_cast<uint8_t>((src[i] * a + p[i] * keep + 127) / 255);
  }
}

// Whether pixels exactly on the edge a->b belong to the triangle (counter-clockwise, y up):
// its left and top edges do, so that neighbours sharing an edge do not both draw it.
bool OwnsEdge(const RasterVertex& a, const RasterVertex& b) {
  const float dy = b.y - a.y;
  return dy < 0 || (dy == 0 && b.x < a.x);
}

template <class Program>
void Raster(const Target& t, const DrawState& s, const RasterVertex& a, const RasterVertex& b, const RasterVertex& c) {
  const RasterVertex* v0 = &a;
  const RasterVertex* v1 = &b;
  const RasterVertex* v2 = &c;
  float area = (v1->x - v0->x) * (v2->y - v0->y) - (v1->y - v0->y) * (v2->x - v0->x);
  // Written as a negated comparison so that a NaN area is dropped too, along with slivers too thin
  // to divide by.
  if (!(std::fabs(area) > 1e-9f)) return;
  // OwnsEdge and the inside test need counter-clockwise order. Attributes follow, because only the
  // pointers are swapped.
  if (area < 0) {
    std::swap(v1, v2);
    area = -area;
  }
  const int x0 = std::max(t.x0, static_cast<int>(std::floor(std::min({v0->x, v1->x, v2->x}))));
  const int x1 = std::min(t.x1, static_cast<int>(std::ceil(std::max({v0->x, v1->x, v2->x}))));
  const int y0 = std::max(t.y0, static_cast<int>(std::floor(std::min({v0->y, v1->y, v2->y}))));
  const int y1 = std::min(t.y1, static_cast<int>(std::ceil(std::max({v0->y, v1->y, v2->y}))));
  if (x0 >= x1 || y0 >= y1) return;

  // Edge functions: e_i is the area opposite vertex i, positive inside.
  struct Edge {
    float dx, dy, w;  // per pixel step in x and y; value at the first pixel centre
    bool owns;
  };
  auto edge = [&](const RasterVertex& p, const RasterVertex& q) {
    const float px = static_cast<float>(x0) + 0.5f, py = static_cast<float>(y0) + 0.5f;
    return Edge{-(q.y - p.y), q.x - p.x, (q.x - p.x) * (py - p.y) - (q.y - p.y) * (px - p.x), OwnsEdge(p, q)};
  };
  // The three values add up to `area`, so dividing by it gives weights that sum to 1. For (0,0),
  // (4,0), (0,4) the area is 16, and the centre (0.5, 0.5) gives 12, 2 and 2, hence 0.75, 0.125
  // and 0.125.
  Edge e0 = edge(*v1, *v2), e1 = edge(*v2, *v0), e2 = edge(*v0, *v1);
  const bool perspective = v0->invW != 1.f || v1->invW != 1.f || v2->invW != 1.f;
  const float inv = 1.0f / area;
  const bool writesStencil = s.stencil.enabled && s.stencil.pass != 0;
  const int ref = s.stencil.ref & s.stencil.readMask;

  for (int y = y0; y < y1; ++y) {
    float w0 = e0.w, w1 = e1.w, w2 = e2.w;
    uint8_t* row = t.rgba + static_cast<size_t>(t.height - 1 - y) * static_cast<size_t>(t.width) * 4;
    uint8_t* stencilRow =
        t.stencil ? t.stencil + static_cast<size_t>(t.height - 1 - y) * static_cast<size_t>(t.width) : nullptr;
    // The edge values advance in the loop header so that each `continue` below still steps them
    // with x.
    for (int x = x0; x < x1; ++x, w0 += e0.dx, w1 += e1.dx, w2 += e2.dx) {
      if ((w0 < 0 || (w0 == 0 && !e0.owns)) || (w1 < 0 || (w1 == 0 && !e1.owns)) || (w2 < 0 || (w2 == 0 && !e2.owns)))
        continue;
      Fragment f{v0->attr, v1->attr, v2->attr, w0 * inv, w1 * inv, w2 * inv};
      if (perspective) {
        // Weights 0.5, 0.5, 0 with invW 1 and 0.5 become 0.5 and 0.25, then 2/3 and 1/3 after
        // dividing by their sum.
        const float p0 = f.b0 * v0->invW, p1 = f.b1 * v1->invW, p2 = f.b2 * v2->invW;
        const float sum = p0 + p1 + p2;
        if (!(sum > 0)) continue;
        f.b0 = p0 / sum;
        f.b1 = p1 / sum;
        f.b2 = p2 / sum;
      }
      float fade = 1;
      if (s.clip) {
        const float cx = f.at(kClipX), cy = f.at(kClipY);
        const Rect& r = s.clipRect;
        if (cx < r.xMin() || cx > r.xMax() || cy < r.yMin() || cy > r.yMax()) continue;
        // Alpha ramps from 0 on the clip edge to 1 at the softness distance inside: 4 units in
        // with softness 10 gives 0.4. The two axes multiply.
        if (s.softnessX > 0) fade *= std::min(1.f, std::min(cx - r.xMin(), r.xMax() - cx) / s.softnessX);
        if (s.softnessY > 0) fade *= std::min(1.f, std::min(cy - r.yMin(), r.yMax() - cy) / s.softnessY);
      }
      uint8_t* stencil = stencilRow ? stencilRow + x : nullptr;
      if (s.stencil.enabled && stencil && !StencilPasses(s.stencil.compare, ref, *stencil & s.stencil.readMask))
        continue;
      Rgba color = Program::Shade(f, s);
      color.a *= fade;
      if (writesStencil && stencil) {
        if (color.a <= 0.001f) continue;  // transparent parts of a mask's graphic mask nothing
        // Takes the reference without the read mask; bits outside writeMask keep their value.
        // Replacing a stored 1 with ref 6 under write mask 4 gives 5.
        const uint8_t next = StencilApply(s.stencil.pass, s.stencil.ref, *stencil);
        *stencil = static_cast<uint8_t>((*stencil & ~s.stencil.writeMask) | (next & s.stencil.writeMask));
      }
      if (s.colorMask != 0) Blend(row + static_cast<size_t>(x) * 4, color, s.colorMask);
    }
    e0.w += e0.dy;
    e1.w += e1.dy;
    e2.w += e2.dy;
  }
}

template <class Program>
void DrawAll(const Target& t, const DrawState& s, const std::vector<RasterVertex>& v, const std::vector<int>& idx) {
  const int n = static_cast<int>(v.size());
  // Leftover indices that form no full triple are ignored. Comparing i + 2 avoids the unsigned
  // wrap that size() - 2 would have on a short list.
  for (size_t i = 0; i + 2 < idx.size(); i += 3) {
    const int a = idx[i], b = idx[i + 1], c = idx[i + 2];
    if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) continue;
    Raster<Program>(t, s, v[static_cast<size_t>(a)], v[static_cast<size_t>(b)], v[static_cast<size_t>(c)]);
  }
}

}  // namespace

void DrawTriangles(const Target& target, const DrawState& state, const std::vector<RasterVertex>& vertices,
                   const std::vector<int>& indices) {
  VisitProgram(state.program, [&](auto program) { DrawAll<decltype(program)>(target, state, vertices, indices); });
}

// Overwrites all four channels, alpha included, without blending or a colour mask.
void Clear(const Target& t, Rgba color) {
  const uint8_t c[4] = {ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)};
  for (int y = t.y0; y < t.y1; ++y) {
    uint8_t* row = t.rgba + static_cast<size_t>(t.height - 1 - y) * static_cast<size_t>(t.width) * 4;
    for (int x = t.x0; x < t.x1; ++x) std::copy(c, c + 4, row + static_cast<size_t>(x) * 4);
    if (t.stencil)
      std::fill(t.stencil + static_cast<size_t>(t.height - 1 - y) * static_cast<size_t>(t.width) + t.x0,
                t.stencil + static_cast<size_t>(t.height - 1 - y) * static_cast<size_t>(t.width) + t.x1, uint8_t{0});
  }
}

}  // namespace engine::render
