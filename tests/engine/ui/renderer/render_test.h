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
#include "support/drawn_texture.h"

namespace rendertest {

using qvtest::MakeTexture;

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
