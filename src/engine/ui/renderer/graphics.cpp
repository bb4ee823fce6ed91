/*
 * Runs a material's shader program over a whole render texture on the CPU, with no mesh or
 * rasterizer involved. Both blits share Run: an empty offset list shades each pixel once, a filled
 * one averages a sample per offset.
 */
#include "engine/ui/renderer/graphics.h"

#include <vector>

#include "engine/core/log.h"
#include "engine/ui/renderer/draw_state.h"
#include "engine/ui/renderer/programs.h"

namespace engine {

namespace {

void Run(const Texture* source, RenderTexture* destination, const Material* material,
         std::initializer_list<Vector2> offsets) {
  if (destination == nullptr || destination->destroyed() || !destination->IsCreated()) {
    Debug::LogError("Graphics.Blit: no destination to draw into");
    return;
  }
  render::DrawState state = render::DrawState::From(material, source);
  state.stencil.enabled = false;
  const int w = destination->width(), h = destination->height();
  // Turns offsets in texels into uv steps: 2 texels of a 256 wide source are 0.0078125. Without a
  // source the step is 0 and offsets have no effect.
  const float texelU = source && source->width() > 0 ? 1.f / static_cast<float>(source->width()) : 0;
  const float texelV = source && source->height() > 0 ? 1.f / static_cast<float>(source->height()) : 0;
  // A fragment over one vertex whose channels are the pixel's: white, the uv in question.
  float channels[render::kAttributeCount] = {1, 1, 1, 1};
  // All three corners point at the same array with weights 1, 0, 0, so at(i) returns channels[i].
  // Writing the uv into the array is enough to move the fragment.
  const render::Fragment f{channels, channels, channels, 1, 0, 0};
  const float share = 1.0f / static_cast<float>(offsets.size() == 0 ? 1 : offsets.size());
  uint8_t* out = destination->pixels().data();
  render::VisitProgram(state.program, [&](auto program) {
    using Program = decltype(program);
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        // The half samples at pixel centres: at width 4, x 0 gives 0.125 and x 3 gives 0.875.
        const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(w);
        const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(h);
        render::Rgba sum;
        if (offsets.size() == 0) {
          channels[render::kU0] = u;
          channels[render::kV0] = v;
          sum = Program::Shade(f, state);
        } else {
          for (Vector2 o : offsets) {
            channels[render::kU0] = u + o.x * texelU;
            channels[render::kV0] = v + o.y * texelV;
            sum = sum + Program::Shade(f, state);
          }
          sum = sum * share;
        }
        // The top row is stored first while v grows upwards, so at height 4, y 0 writes row 3.
        uint8_t* p = out + (static_cast<size_t>(h - 1 - y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4;
        p[0] = render::ToByte(sum.r);
        p[1] = render::ToByte(sum.g);
        p[2] = render::ToByte(sum.b);
        p[3] = render::ToByte(sum.a);
      }
    }
  });
}

}  // namespace

void Graphics::Blit(const Texture* source, RenderTexture* destination, const Material* material) {
  Run(source, destination, material, {});
}

void Graphics::BlitMultiTap(const Texture* source, RenderTexture* destination, const Material* material,
                            std::initializer_list<Vector2> offsets) {
  Run(source, destination, material, offsets);
}

}  // namespace engine
