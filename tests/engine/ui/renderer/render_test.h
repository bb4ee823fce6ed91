// Helpers of the renderer suite: textures drawn in code, screenshots, and golden images.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/assets/asset_store.h"
#include "engine/assets/sprite.h"
#include "engine/assets/texture2d.h"
#include "engine/ui/images/image.h"
#include "engine/ui/ui_test.h"

namespace rendertest {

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

class RenderTest : public uitest::UITest {
 protected:
  // The frame as a screenshot (the canvas rebuild runs first).
  std::unique_ptr<engine::Texture2D> Shot();
  // The colour of a screenshot pixel, y up from the bottom.
  static engine::Color32 Pixel(const engine::Texture2D& t, int x, int y);
  // Compares with tests/engine/ui/renderer/golden/<name>.png within a tolerance, after writing
  // the shot to the build folder (QV_UPDATE_GOLDEN=1 writes the golden image instead).
  void ExpectGolden(const std::string& name, const engine::Texture2D& shot);
  // An image of `size` under `parent` showing `sprite` (may be null).
  engine::Image* MakeImage(const std::string& name, engine::Transform* parent, engine::Vector2 size,
                           engine::Sprite* sprite);
};

}  // namespace rendertest
