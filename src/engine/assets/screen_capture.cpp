/*
 * Builds a screenshot by filling a screen-sized texture with the clear colour, letting the
 * installed frame renderer draw over it and then forcing the alpha to opaque.
 */
#include "engine/assets/screen_capture.h"

#include "engine/assets/screen_frame.h"
#include "engine/core/engine.h"
#include "engine/core/facades.h"

namespace engine {

std::unique_ptr<Texture2D> ReadScreenPixels() {
  auto texture = std::make_unique<Texture2D>("Screenshot", Screen::width(), Screen::height());
  const Color32 clear = Color32::From(ScreenClearColor());
  std::vector<uint8_t>& pixels = texture->pixels();
  for (size_t i = 0; i + 3 < pixels.size(); i += 4) {
    pixels[i] = clear.r;
    pixels[i + 1] = clear.g;
    pixels[i + 2] = clear.b;
    pixels[i + 3] = 255;
  }
  // With no renderer installed, the result is the plain clear colour.
  if (FrameRenderer render = CurrentFrameRenderer()) render(*texture);
  for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;  // the screen has no transparency
  return texture;
}

}  // namespace engine
