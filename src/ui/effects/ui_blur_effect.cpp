/*
 * Blurs a camera picture by passing it through half-size temporary textures, two at a time. The
 * material lives in an engine module instead of the component; OnEnable and OnDisable count its
 * users there.
 */
#include "ui/effects/ui_blur_effect.h"

#include <algorithm>

#include "engine/assets/asset_store.h"
#include "engine/core/engine.h"
#include "engine/ui/renderer/graphics.h"

namespace qv {

namespace {

// The material all blur effects of one engine share, and how many enabled effects use it.
struct SharedBlurMaterial {
  explicit SharedBlurMaterial(engine::Engine&) {}
  engine::Ref<engine::Material> material;
  int users = 0;
};

SharedBlurMaterial& Shared() { return engine::Engine::Current().Module<SharedBlurMaterial>(); }

}  // namespace

engine::Material* UIBlurEffect::material() {
  SharedBlurMaterial& shared = Shared();
  // Made from the shader of whichever effect asks first; later effects get that same material
  // until it is released.
  if (!shared.material && blurShader) shared.material = engine::NewAsset<engine::Material>(blurShader.get());
  return shared.material.get();
}

void UIBlurEffect::Start() {
  engine::Material* m = material();
  if (!blurShader || m == nullptr || m->shader() == nullptr || !m->shader()->isSupported()) set_enabled(false);
}

void UIBlurEffect::OnEnable() {
  // counted_ keeps the count right if a call is repeated or OnDisable comes without OnEnable.
  if (counted_) return;
  counted_ = true;
  ++Shared().users;
}

void UIBlurEffect::OnDisable() {
  if (!counted_) return;
  counted_ = false;
  SharedBlurMaterial& shared = Shared();
  // Another blurring camera may still draw with it: only the last user lets it go.
  if (--shared.users > 0 || !shared.material) return;
  engine::DestroyImmediate(shared.material.get());
  // The empty Ref is what lets material() build a new one later.
  shared.material.reset();
}

void UIBlurEffect::DownSample4x(engine::RenderTexture* source, engine::RenderTexture* destination) {
  engine::Graphics::BlitMultiTap(source, destination, material(), {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}});
}

void UIBlurEffect::FourTapCone(engine::RenderTexture* source, engine::RenderTexture* destination, int iteration) {
  // With blurSpread 0.6, pass 0 gives 0.5 - 0.6 = -0.1 and pass 1 gives 1.1. A negative d only
  // mirrors the four taps, which cover the same points.
  const float d = iteration % 2 == 1 ? 0.5f + blurSpread : 0.5f - blurSpread;
  engine::Graphics::BlitMultiTap(source, destination, material(), {{-d, -d}, {-d, d}, {d, d}, {d, -d}});
}

void UIBlurEffect::OnRenderImage(engine::RenderTexture* source, engine::RenderTexture* destination) {
  if (source == nullptr) return;
  // A 1-pixel side halves to 0; the picture keeps at least one texel.
  const int w = std::max(1, source->width() / 2), h = std::max(1, source->height() / 2);
  engine::RenderTexture* buffer = engine::RenderTexture::GetTemporary(w, h);
  if (buffer == nullptr) return;
  DownSample4x(source, buffer);
  // With iterations at 0 or below the picture is only downsampled.
  for (int i = 0; i < iterations; ++i) {
    engine::RenderTexture* next = engine::RenderTexture::GetTemporary(w, h);
    // Without another texture the passes done so far are kept: `buffer` still holds a complete
    // picture.
    if (next == nullptr) break;
    FourTapCone(buffer, next, i);
    engine::RenderTexture::ReleaseTemporary(buffer);
    buffer = next;
  }
  engine::Graphics::Blit(buffer, destination);
  engine::RenderTexture::ReleaseTemporary(buffer);
}

}  // namespace qv
