// A maskable graphic that draws a sprite: stretched over its rectangle (simple, optionally
// keeping the sprite's aspect), nine-sliced by the sprite's border (sliced; borders wider than
// the rectangle shrink to fit), repeated (tiled, the border sliced around the repeats) or cut by
// a fill amount (filled: horizontally, vertically or radially around a corner, an edge or the
// centre, from an origin, clockwise or not). Without a sprite it draws its colour. Its layout
// sizes are the sprite's, and pointers hit it only where the sprite's alpha reaches the hit
// threshold (when one is set). Main thread only.
#pragma once

#include "engine/assets/sprite.h"
#include "engine/ui/canvas/canvas_raycast_filter.h"
#include "engine/ui/layout/layout_interfaces.h"
#include "engine/ui/masks/maskable_graphic.h"

namespace engine {

class Image : public MaskableGraphic, public ILayoutElement, public ICanvasRaycastFilter {
 public:
  enum class Type { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
  enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };
  enum class OriginHorizontal { Left = 0, Right = 1 };
  enum class OriginVertical { Bottom = 0, Top = 1 };
  enum class Origin90 { BottomLeft = 0, TopLeft = 1, TopRight = 2, BottomRight = 3 };
  enum class Origin180 { Bottom = 0, Left = 1, Top = 2, Right = 3 };
  enum class Origin360 { Bottom = 0, Right = 1, Top = 2, Left = 3 };

  // "UI/DefaultETC1": for sprites whose alpha lives in a second texture.
  static Material* defaultETC1GraphicMaterial();

  Sprite* sprite() const { return sprite_.get(); }
  void set_sprite(Sprite* s);
  Sprite* overrideSprite() const { return override_sprite_.get(); }
  void set_overrideSprite(Sprite* s);
  // The sprite drawn: the override when set, else the sprite.
  Sprite* activeSprite() const;

  Type type() const { return type_; }
  void set_type(Type t);
  bool preserveAspect() const { return preserve_aspect_; }
  void set_preserveAspect(bool on);
  bool fillCenter() const { return fill_center_; }
  void set_fillCenter(bool on);
  FillMethod fillMethod() const { return fill_method_; }
  void set_fillMethod(FillMethod m);
  // Clamped to [0, 1]; non-finite values are refused.
  float fillAmount() const { return fill_amount_; }
  void set_fillAmount(float amount);
  bool fillClockwise() const { return fill_clockwise_; }
  void set_fillClockwise(bool on);
  // One of the Origin enumerations of the fill method, as an integer.
  int fillOrigin() const { return fill_origin_; }
  void set_fillOrigin(int origin);
  // A pointer hits only where the sprite's alpha is at least this (0: everywhere).
  float alphaHitTestMinimumThreshold = 0;
  float pixelsPerUnitMultiplier() const { return ppu_multiplier_; }
  void set_pixelsPerUnitMultiplier(float m);

  // Sprite pixels per canvas unit (the sprite's pixels per unit over the canvas's reference).
  float pixelsPerUnit();
  bool hasBorder() const;

  Texture* mainTexture() const override;
  void SetNativeSize() override;

  void CalculateLayoutInputHorizontal() override {}
  void CalculateLayoutInputVertical() override {}
  float minWidth() const override { return 0; }
  float preferredWidth() const override;
  float flexibleWidth() const override { return -1; }
  float minHeight() const override { return 0; }
  float preferredHeight() const override;
  float flexibleHeight() const override { return -1; }
  int layoutPriority() const override { return 0; }

  bool IsRaycastLocationValid(Vector2 screenPoint, Camera* eventCamera) override;

 protected:
  void OnPopulateMesh(VertexHelper& vh) override;

 private:
  float PixelsPerUnitOf(const Canvas* canvas) const;
  Rect DrawingRect(bool keepAspect);
  void GenerateSimple(VertexHelper& vh, const Rect& r, const Rect& uv, Color32 c) const;
  void GenerateSliced(VertexHelper& vh, const Rect& r, Color32 c);
  void GenerateTiled(VertexHelper& vh, const Rect& r, Color32 c);
  void GenerateFilled(VertexHelper& vh, const Rect& r, Color32 c) const;

  Ref<Sprite> sprite_;
  Ref<Sprite> override_sprite_;
  Type type_ = Type::Simple;
  bool preserve_aspect_ = false;
  bool fill_center_ = true;
  FillMethod fill_method_ = FillMethod::Radial360;
  float fill_amount_ = 1;
  bool fill_clockwise_ = true;
  int fill_origin_ = 0;
  float ppu_multiplier_ = 1;
};

}  // namespace engine
