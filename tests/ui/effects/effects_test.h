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
#include "support/drawn_texture.h"
#include "support/golden.h"

namespace effectstest {

using qvtest::MakeTexture;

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
