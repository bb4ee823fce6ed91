/*
 * Reads the screen back as a texture, looks up single pixels in it, passes it on to the golden
 * image comparison and builds the images the renderer tests draw.
 */
#include "render_test.h"

#include "engine/assets/screen_capture.h"
#include "support/golden.h"

namespace rendertest {

std::unique_ptr<engine::Texture2D> RenderTest::Shot() { return engine::ReadScreenPixels(); }

engine::Color32 RenderTest::Pixel(const engine::Texture2D& t, int x, int y) {
  // Rows are stored top first with four bytes a pixel, so y is flipped: in a 64 x 64 shot, pixel
  // (0, 0) starts at byte 63 * 64 * 4 = 16128.
  const size_t i =
      (static_cast<size_t>(t.height() - 1 - y) * static_cast<size_t>(t.width()) + static_cast<size_t>(x)) * 4;
  const auto& p = t.pixels();
  return {p[i], p[i + 1], p[i + 2], p[i + 3]};
}

void RenderTest::ExpectGolden(const std::string& name, const engine::Texture2D& shot) {
  qvtest::ExpectGolden(name, shot, QV_GOLDEN_DIR, QV_GOLDEN_OUT);
}

engine::Image* RenderTest::MakeImage(const std::string& name, engine::Transform* parent, engine::Vector2 size,
                                     engine::Sprite* sprite) {
  auto* image = Make<engine::Image>(name, parent, size);
  image->set_sprite(sprite);
  return image;
}

}  // namespace rendertest
