/*
 * Allocates the colour and stencil buffers of render textures in main memory and recycles
 * temporary ones through a per-engine pool. GetTemporary reuses a free texture of the same size
 * and depth or makes one, ReleaseTemporary puts it on the free list, and an engine pump destroys
 * what stays there too long. released_frame_ tells the two states apart, and the pool must keep it
 * in step with the list.
 */
#include "engine/ui/camera/render_texture.h"

#include <algorithm>
#include <string>

#include "engine/assets/asset_store.h"
#include "engine/assets/texture2d.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine {

namespace {
bool SizeAllowed(int width, int height) {
  // The product is taken in 64 bits, so it cannot overflow before it is compared.
  return width > 0 && height > 0 && width <= Texture2D::kMaxDimension && height <= Texture2D::kMaxDimension &&
         int64_t{width} * height <= Texture2D::kMaxPixels;
}
std::string SizeText(int width, int height) { return std::to_string(width) + "x" + std::to_string(height); }
}  // namespace

// The free temporary textures of one engine; textures unused for a few frames are destroyed.
class TemporaryRenderTextures {
 public:
  static constexpr int kKeepFrames = 3;
  explicit TemporaryRenderTextures(Engine& engine) : engine_(engine), pump_(engine.AddPump([this] { Trim(); })) {}
  // The pump's callback captures this object, so it must not outlive it.
  ~TemporaryRenderTextures() { engine_.RemovePump(pump_); }

  RenderTexture* Get(int width, int height, int depth) {
    for (auto& ref : free_) {
      RenderTexture* t = ref.get();
      if (t != nullptr && t->width_ == width && t->height_ == height && t->depth_ == depth) {
        t->released_frame_ = -1;
        // The slot is emptied, not erased; Trim removes it later.
        ref.reset();
        return t;
      }
    }
    RenderTexture* made = NewAsset<RenderTexture>(width, height, depth);
    made->temporary_ = true;
    return made;
  }

  void Release(RenderTexture& t) {
    // A second release of a free texture is ignored. Listing it twice would let Get hand the same
    // texture to two callers.
    if (!t.temporary_ || t.released_frame_ >= 0) return;
    t.released_frame_ = engine_.frameCount();
    free_.emplace_back(&t);
  }

 private:
  void Trim() {
    // A texture released in frame 10 is kept through frame 13 and destroyed by a trim in frame 14.
    // The erase at the end also clears the slots that Get emptied.
    const int now = engine_.frameCount();
    for (auto& ref : free_)
      if (RenderTexture* t = ref.get(); t != nullptr && now - t->released_frame_ > kKeepFrames)
        engine_.DestroyImmediate(t);
    std::erase_if(free_, [](const Ref<RenderTexture>& r) { return !r; });
  }

  Engine& engine_;
  int pump_;
  std::vector<Ref<RenderTexture>> free_;
};

RenderTexture::RenderTexture(int width, int height, int depth) : Texture("RenderTexture") {
  // A refused size leaves both buffers empty and the dimensions 0, so IsCreated is false and rgba
  // returns null.
  if (!SizeAllowed(width, height)) {
    Debug::LogError("RenderTexture " + SizeText(width, height) + " refused: the size is out of range");
    return;
  }
  width_ = width;
  height_ = height;
  depth_ = depth;
  // Four bytes per pixel here and one in the stencil: 64x32 takes 8192 and 2048 bytes.
  pixels_.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
  stencil_.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
}

RenderTexture* RenderTexture::GetTemporary(int width, int height, int depthBuffer) {
  // Checked before the pool is asked, so that the caller gets null and not an empty texture.
  if (!SizeAllowed(width, height)) {
    Debug::LogError("RenderTexture.GetTemporary " + SizeText(width, height) + " refused: the size is out of range");
    return nullptr;
  }
  return Engine::Current().Module<TemporaryRenderTextures>().Get(width, height, depthBuffer);
}

void RenderTexture::ReleaseTemporary(RenderTexture* texture) {
  if (texture != nullptr && !texture->destroyed())
    Engine::Current().Module<TemporaryRenderTextures>().Release(*texture);
}

void RenderTexture::Clear(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  // The bound admits whole pixels only, and an empty texture skips the loop.
  for (size_t i = 0; i + 3 < pixels_.size(); i += 4) {
    pixels_[i] = r;
    pixels_[i + 1] = g;
    pixels_[i + 2] = b;
    pixels_[i + 3] = a;
  }
  std::fill(stencil_.begin(), stencil_.end(), uint8_t{0});
}

}  // namespace engine
