/*
 * Draws one quad through a rectangle of texture coordinates, marks it for rebuilding when the
 * texture or that rectangle changes, and can size itself from the texture.
 */
#include "engine/ui/images/raw_image.h"

namespace engine {

void RawImage::set_texture(Texture* t) {
  if (texture_.get() == t) return;
  texture_ = t;
  SetVerticesDirty();
  SetMaterialDirty();
}

void RawImage::set_uvRect(Rect r) {
  // A non-finite rectangle is ignored without notice and the previous one stays.
  if (r == uv_rect_ || !(Vector2{r.x, r.y}.finite() && Vector2{r.width, r.height}.finite())) return;
  uv_rect_ = r;
  SetVerticesDirty();
}

Texture* RawImage::mainTexture() const {
  if (texture_) return texture_.get();
  const Material* m = material();
  return m ? m->mainTexture() : nullptr;
}

void RawImage::SetNativeSize() {
  const Texture* t = mainTexture();
  if (t == nullptr) return;
  RectTransform* rt = rectTransform();
  // Bringing the anchors together makes sizeDelta the whole size: a texture 256 pixels wide with a
  // uv width of 0.5 gives 128.
  rt->set_anchorMax(rt->anchorMin());
  rt->set_sizeDelta(
      {static_cast<float>(t->width()) * uv_rect_.width, static_cast<float>(t->height()) * uv_rect_.height});
}

void RawImage::OnPopulateMesh(VertexHelper& vh) {
  vh.Clear();
  const Rect r = GetPixelAdjustedRect();
  const Color32 c = Color32::From(color());
  const float u0 = uv_rect_.xMin(), v0 = uv_rect_.yMin(), u1 = uv_rect_.xMax(), v1 = uv_rect_.yMax();
  vh.AddVert({r.xMin(), r.yMin(), 0}, c, {u0, v0, 0, 0});
  vh.AddVert({r.xMin(), r.yMax(), 0}, c, {u0, v1, 0, 0});
  vh.AddVert({r.xMax(), r.yMax(), 0}, c, {u1, v1, 0, 0});
  vh.AddVert({r.xMax(), r.yMin(), 0}, c, {u1, v0, 0, 0});
  // The fixed indices 0 to 3 rely on the Clear above.
  vh.AddTriangle(0, 1, 2);
  vh.AddTriangle(2, 3, 0);
}

}  // namespace engine
