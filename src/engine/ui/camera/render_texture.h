// Textures a camera or a blit renders into: RGBA8 colour plus an 8-bit stencil, rows from the
// top. Temporary ones come from a per-engine pool (GetTemporary / ReleaseTemporary) and are
// destroyed after a few frames unused. Sizes above the texture limits are refused (logged).
// Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/assets/texture.h"

namespace engine {

class RenderTexture final : public Texture {
 public:
  // A transparent texture of the size; a size outside the limits gives an empty one (logged).
  RenderTexture(int width, int height, int depth = 0);

  // A texture of the size from the pool, or a new one; null (logged) for sizes that are not
  // positive or exceed the limits. Its content is undefined.
  static RenderTexture* GetTemporary(int width, int height, int depthBuffer = 0);
  // Gives a texture of GetTemporary back to the pool; others are ignored.
  static void ReleaseTemporary(RenderTexture* texture);

  int width() const override { return width_; }
  int height() const override { return height_; }
  int depth() const { return depth_; }
  const uint8_t* rgba() const override { return pixels_.empty() ? nullptr : pixels_.data(); }
  std::vector<uint8_t>& pixels() { return pixels_; }
  std::vector<uint8_t>& stencil() { return stencil_; }
  bool IsCreated() const { return !pixels_.empty(); }

  // Fills colour (and clears the stencil).
  void Clear(uint8_t r, uint8_t g, uint8_t b, uint8_t a);

 private:
  friend class TemporaryRenderTextures;
  int width_ = 0;
  int height_ = 0;
  int depth_ = 0;
  bool temporary_ = false;
  int released_frame_ = -1;  // temporary and free since that frame; -1 while in use
  std::vector<uint8_t> pixels_;
  std::vector<uint8_t> stencil_;
};

}  // namespace engine
