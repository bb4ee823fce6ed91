/*
 * Builds images and texts on the fixture's canvas and shows what they draw, as a mesh or as a
 * screenshot. The builders reach the canvas through canvas(), which makes it on first use, so they
 * need no setup call. MeshOf forces a canvas rebuild before it reads, so settings made just before
 * the call are in the mesh.
 */
#include "effects_test.h"

namespace effectstest {

engine::Image* EffectsTest::MakeImage(const std::string& name, engine::Vector2 size, engine::Vector2 at,
                                      engine::Sprite* sprite, engine::Color color) {
  auto* image = Make<engine::Image>(name, canvas()->transform(), size);
  image->set_sprite(sprite);
  image->set_color(color);
  image->rectTransform()->set_anchoredPosition(at);
  return image;
}

engine::Text* EffectsTest::MakeText(const std::string& name, const std::string& text, engine::Vector2 size,
                                    engine::Vector2 at, int fontSize) {
  auto* t = Make<engine::Text>(name, canvas()->transform(), size);
  t->set_text(text);
  t->set_fontSize(fontSize);
  t->set_alignment(engine::TextAnchor::MiddleCenter);
  t->set_horizontalOverflow(engine::HorizontalWrapMode::Overflow);
  t->rectTransform()->set_anchoredPosition(at);
  return t;
}

const engine::Mesh& EffectsTest::MeshOf(engine::Graphic& g) {
  engine::Canvas::ForceUpdateCanvases();
  return *g.canvasRenderer()->mesh();
}

void EffectsTest::ExpectGolden(const std::string& name) {
  qvtest::ExpectGolden(name, *engine::ReadScreenPixels(), QV_GOLDEN_DIR, QV_GOLDEN_OUT);
}

engine::Sprite* EffectsTest::RainbowSprite() {
  auto* t = MakeTexture("rainbow", 16, 16, [](int x, int y) {
    // Dividing by 15 lets the last of the 16 texels reach exactly 1: from left to right red rises
    // as blue falls, and green rises upwards.
    return engine::Color{static_cast<float>(x) / 15.f, static_cast<float>(y) / 15.f, 1 - static_cast<float>(x) / 15.f,
                         1};
  });
  return engine::Sprite::Create(t, {0, 0, 16, 16}, {0.5f, 0.5f});
}

}  // namespace effectstest
