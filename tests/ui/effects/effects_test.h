// Helpers of the effects suite: a canvas with images and texts, the mesh a graphic hands to its
// renderer, textures drawn in code, and screenshots compared with golden images.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/assets/asset_store.h"
#include "engine/assets/mesh.h"
#include "engine/assets/screen_capture.h"
#include "engine/assets/sprite.h"
#include "engine/assets/texture2d.h"
#include "engine/ui/images/image.h"
#include "engine/ui/text/component/text.h"
#include "engine/ui/ui_test.h"
#include "support/golden.h"

namespace effectstest {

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

class EffectsTest : public uitest::UITest {
 protected:
  engine::Canvas* canvas() {
    if (canvas_ == nullptr) canvas_ = MakeCanvas(96, 48);
    return canvas_;
  }
  // An image of `size` at `at` on the canvas, showing `sprite` (may be null) in `color`.
  engine::Image* MakeImage(const std::string& name, engine::Vector2 size, engine::Vector2 at = {},
                           engine::Sprite* sprite = nullptr, engine::Color color = {1, 1, 1, 1});
  engine::Text* MakeText(const std::string& name, const std::string& text, engine::Vector2 size,
                         engine::Vector2 at = {}, int fontSize = 20);
  // The mesh the graphic hands to its renderer, after the canvas rebuild.
  static const engine::Mesh& MeshOf(engine::Graphic& g);
  // The frame as a screenshot, compared with tests/ui/effects/golden/<name>.png.
  static void ExpectGolden(const std::string& name);
  // A 16 x 16 sprite of colour bands, left to right and bottom to top.
  static engine::Sprite* RainbowSprite();

 private:
  engine::Canvas* canvas_ = nullptr;
};

}  // namespace effectstest
