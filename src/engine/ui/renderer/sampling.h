// Texture sampling for the software renderer: point or bilinear, clamped or repeated, in
// texture coordinates (0, 0 at the lower-left corner). Internal to the renderer.
#pragma once

#include <cmath>
#include <cstdint>

#include "engine/assets/texture.h"

namespace engine::render {

struct Rgba {
  float r = 0, g = 0, b = 0, a = 0;
  Rgba operator*(const Rgba& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  Rgba operator*(float k) const { return {r * k, g * k, b * k, a * k}; }
  Rgba operator+(const Rgba& o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
};

// A channel in 0..1 as a byte (rounded; NaN gives 0).
inline uint8_t ToByte(float v) {
  return static_cast<uint8_t>(v >= 1.f ? 255 : v > 0.f ? static_cast<int>(v * 255.f + 0.5f) : 0);
}

// A texture as the inner loops read it; an empty sampler reads white.
struct Sampler {
  const uint8_t* rgba = nullptr;
  int width = 0, height = 0;
  bool repeat = false;
  bool bilinear = true;
  // Texture offset and scale applied to coordinates before sampling (uv * scale + offset).
  float offsetU = 0, offsetV = 0, scaleU = 1, scaleV = 1;

  static Sampler Of(const Texture* t) {
    Sampler s;
    if (t == nullptr || t->rgba() == nullptr || t->width() <= 0 || t->height() <= 0) return s;
    s.rgba = t->rgba();
    s.width = t->width();
    s.height = t->height();
    s.repeat = t->wrapMode == TextureWrapMode::Repeat;
    s.bilinear = t->filterMode != FilterMode::Point;
    return s;
  }
  bool empty() const { return rgba == nullptr; }

  Rgba Texel(int x, int y) const {
    if (repeat) {
      x %= width;
      y %= height;
      if (x < 0) x += width;
      if (y < 0) y += height;
    } else {
      x = x < 0 ? 0 : (x >= width ? width - 1 : x);
      y = y < 0 ? 0 : (y >= height ? height - 1 : y);
    }
    // Rows are stored from the top; texture coordinates run up from the bottom.
    const uint8_t* p =
        rgba + (static_cast<size_t>(height - 1 - y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    constexpr float k = 1.0f / 255.0f;
    return {p[0] * k, p[1] * k, p[2] * k, p[3] * k};
  }

  Rgba Sample(float u, float v) const {
    if (rgba == nullptr) return {1, 1, 1, 1};
    u = u * scaleU + offsetU;
    v = v * scaleV + offsetV;
    const float x = u * static_cast<float>(width) - 0.5f, y = v * static_cast<float>(height) - 0.5f;
    if (!bilinear) return Texel(static_cast<int>(std::floor(x + 0.5f)), static_cast<int>(std::floor(y + 0.5f)));
    const float fx = std::floor(x), fy = std::floor(y);
    const int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
    const float tx = x - fx, ty = y - fy;
    if (x0 < 0 || y0 < 0 || x0 + 1 >= width || y0 + 1 >= height) {
      // At an edge: each tap wraps or clamps on its own.
      const Rgba a = Texel(x0, y0), b = Texel(x0 + 1, y0), c = Texel(x0, y0 + 1), d = Texel(x0 + 1, y0 + 1);
      return (a * (1 - tx) + b * tx) * (1 - ty) + (c * (1 - tx) + d * tx) * ty;
    }
    // Inside: the four texels are neighbours in two rows (the upper one stored first).
    const size_t stride = static_cast<size_t>(width) * 4;
    const uint8_t* low =
        rgba + (static_cast<size_t>(height - 1 - y0) * static_cast<size_t>(width) + static_cast<size_t>(x0)) * 4;
    const uint8_t* high = low - stride;
    constexpr float k = 1.0f / 255.0f;
    const float w00 = (1 - tx) * (1 - ty) * k, w10 = tx * (1 - ty) * k, w01 = (1 - tx) * ty * k, w11 = tx * ty * k;
    auto channel = [&](int i) { return low[i] * w00 + low[4 + i] * w10 + high[i] * w01 + high[4 + i] * w11; };
    return {channel(0), channel(1), channel(2), channel(3)};
  }
};

}  // namespace engine::render
