// A sprite: a rectangle of a texture with a pivot, a nine-slice border and a scale (pixels per
// world unit). Rects, pivots and borders are in texture pixels, y up from the texture's bottom
// row. Sprites are assets: bundles store sprite-sheet records ("sprite"), and any texture of a
// bundle also loads as a sprite (the record "<name>.sprite" beside it when there is one, else
// the whole texture, pivot at its centre, 100 pixels per unit). Main thread only.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/assets/asset_type.h"
#include "engine/assets/texture2d.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/rect.h"

namespace engine {

class Sprite final : public Object {
 public:
  static constexpr std::string_view kAssetKind = "sprite";
  static constexpr std::string_view kConvertsFromKind = "texture";
  static constexpr float kDefaultPixelsPerUnit = 100;

  // A sprite of `rect` of `texture`; `pivot` is a fraction of the rect ((0.5, 0.5) its centre),
  // `border` (left, bottom, right, top) in pixels. Null (logged) for a missing texture, a rect
  // outside it or a scale that is not positive; borders wider or taller than the rect are
  // scaled down to fit (logged). The sprite belongs to the current engine.
  static Sprite* Create(Texture2D* texture, Rect rect, Vector2 pivot, float pixelsPerUnit = kDefaultPixelsPerUnit,
                        Vector4 border = {});
  // As Create, owned by the caller and named `name`.
  static std::unique_ptr<Sprite> Make(std::string name, Texture2D* texture, Rect rect, Vector2 pivot,
                                      float pixelsPerUnit, Vector4 border);

  Texture2D* texture() const { return texture_.get(); }
  const Rect& rect() const { return rect_; }
  const Rect& textureRect() const { return rect_; }
  // In pixels from the rect's bottom-left corner.
  Vector2 pivot() const { return pivot_; }
  // Left, bottom, right, top, in pixels.
  Vector4 border() const { return border_; }
  float pixelsPerUnit() const { return pixels_per_unit_; }
  // In world units around the pivot.
  Bounds bounds() const;
  // The rect as texture coordinates (x, y, width, height in 0..1); zero for an empty texture.
  Rect uvRect() const;

  // Decoding and conversion hooks of the asset layer.
  static Object* ConvertFrom(Object& stored, std::string_view path, const SiblingLoader& loadSibling);

  Sprite(std::string name, Texture2D* texture, Rect rect, Vector2 pivotPixels, float pixelsPerUnit, Vector4 border);

 private:
  Ref<Texture2D> texture_;
  Rect rect_;
  Vector2 pivot_;
  Vector4 border_;
  float pixels_per_unit_;
};

}  // namespace engine
