// Textures drawn in code for the suites that render: f(x, y) -> Color per pixel.
#pragma once

#include <string>

#include "engine/assets/asset_store.h"
#include "engine/assets/texture2d.h"
#include "engine/core/math.h"

namespace qvtest {

// A texture filled by f(x, y) -> Color, with y up from the bottom row.
template <class F>
engine::Texture2D* MakeTexture(const std::string& name, int w, int h, F&& f) {
  auto* t = engine::NewAsset<engine::Texture2D>(name, w, h);
  auto& px = t->pixels();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const engine::Color32 c = engine::Color32::From(f(x, y));
      const size_t i = (static_cast<size_t>(h - 1 - y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4;
      px[i] = c.r;
      px[i + 1] = c.g;
      px[i + 2] = c.b;
      px[i + 3] = c.a;
    }
  return t;
}

}  // namespace qvtest
