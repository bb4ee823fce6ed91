// A maskable graphic that draws a texture (a render texture too) through a rectangle of texture
// coordinates; without a texture it draws its colour. Main thread only.
#pragma once

#include "engine/assets/texture.h"
#include "engine/ui/masks/maskable_graphic.h"

namespace engine {

class RawImage : public MaskableGraphic {
 public:
  Texture* texture() const { return texture_.get(); }
  void set_texture(Texture* t);
  // The part of the texture drawn, in texture coordinates (beyond 0..1 the texture's wrap mode
  // decides).
  Rect uvRect() const { return uv_rect_; }
  void set_uvRect(Rect r);

  Texture* mainTexture() const override;
  // The size of the part of the texture drawn, in pixels.
  void SetNativeSize() override;

 protected:
  void OnPopulateMesh(VertexHelper& vh) override;

 private:
  Ref<Texture> texture_;
  Rect uv_rect_{0, 0, 1, 1};
};

}  // namespace engine
