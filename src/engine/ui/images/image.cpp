/*
 * Turns a sprite into quads inside the graphic's rectangle, whole, sliced, tiled or partly filled,
 * and tests pointers against the sprite's alpha. Setters store a value and mark the graphic dirty;
 * the later rebuild calls OnPopulateMesh, which picks a generator by type. Borders in sprite
 * pixels become local units through pixelsPerUnit() and the multiplier, then FitBorders. The
 * sliced hit test repeats those steps so that it agrees with what is drawn.
 */
#include "engine/ui/images/image.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/canvas/rect_transform_utility.h"
#include "engine/ui/images/image_geometry.h"

namespace engine {

namespace {

constexpr int kMaxTiles = 16000;  // quads a tiled image may make before its tiles grow

Vector4 Scaled(Vector4 v, float k) { return {v.x * k, v.y * k, v.z * k, v.w * k}; }

// Borders (left, bottom, right, top) shrunk in proportion where they do not fit into `r`.
Vector4 FitBorders(Vector4 border, const Rect& r) {
  // Left 30 and right 10 in a width of 20 give k = 0.5, so 15 and 5. A negative extent shrinks
  // both to 0, and the sum > 0 test avoids dividing by zero. Each axis is fitted on its own.
  auto fit = [](float& a, float& b, float extent) {
    const float sum = a + b;
    if (sum > extent && sum > 0) {
      const float k = std::max(0.f, extent) / sum;
      a *= k;
      b *= k;
    }
  };
  fit(border.x, border.z, r.width);
  fit(border.y, border.w, r.height);
  return border;
}

Rect WholeTexture() { return {0, 0, 1, 1}; }

// The sprite's rect in texture coordinates, and the part inside its border.
Rect OuterUV(const Sprite* s) { return s ? s->uvRect() : WholeTexture(); }
Rect InnerUV(const Sprite* s) {
  if (s == nullptr || s->texture() == nullptr || s->texture()->width() == 0 || s->texture()->height() == 0)
    return WholeTexture();
  const Rect o = s->uvRect();
  const Vector4 b = s->border();
  const float tw = static_cast<float>(s->texture()->width()), th = static_cast<float>(s->texture()->height());
  // Border pixels are divided by the texture's size, not the sprite's, because uvRect is in
  // texture coordinates: 16 pixels of a 64 wide texture move the edge in by 0.25.
  return Rect::MinMaxRect(o.xMin() + b.x / tw, o.yMin() + b.y / th, o.xMax() - b.z / tw, o.yMax() - b.w / th);
}

}  // namespace

Material* Image::defaultETC1GraphicMaterial() { return Canvas::GetETC1SupportedCanvasMaterial(); }

// A sprite brings its own texture, border and natural size, so more than the mesh has to be
// marked.
void Image::set_sprite(Sprite* s) {
  if (sprite_.get() == s) return;
  sprite_ = s;
  SetAllDirty();
}

void Image::set_overrideSprite(Sprite* s) {
  if (override_sprite_.get() == s) return;
  override_sprite_ = s;
  SetAllDirty();
}

// The override wins while it is set; clearing it brings the plain sprite back, as that is stored
// separately.
Sprite* Image::activeSprite() const { return override_sprite_ ? override_sprite_.get() : sprite_.get(); }

// The type also decides the preferred size, so marking the vertices alone would leave the layout
// stale.
void Image::set_type(Type t) {
  if (t == type_) return;
  type_ = t;
  SetAllDirty();
}

void Image::set_preserveAspect(bool on) {
  if (on == preserve_aspect_) return;
  preserve_aspect_ = on;
  SetVerticesDirty();
}

void Image::set_fillCenter(bool on) {
  if (on == fill_center_) return;
  fill_center_ = on;
  SetVerticesDirty();
}

void Image::set_fillMethod(FillMethod m) {
  if (m == fill_method_) return;
  fill_method_ = m;
  // An origin is an index whose meaning depends on the method, so the old one is dropped. Set the
  // method first and the origin after it.
  fill_origin_ = 0;
  SetVerticesDirty();
}

void Image::set_fillAmount(float amount) {
  // A NaN would pass through the clamp and compare unequal to everything, so it is refused here.
  if (!std::isfinite(amount)) return;
  amount = std::clamp(amount, 0.f, 1.f);
  if (amount == fill_amount_) return;
  fill_amount_ = amount;
  SetVerticesDirty();
}

void Image::set_fillClockwise(bool on) {
  if (on == fill_clockwise_) return;
  fill_clockwise_ = on;
  SetVerticesDirty();
}

// The index is stored unchecked: radial fills reduce it to 0..3, and linear fills treat anything
// but Right or Top as the opposite side.
void Image::set_fillOrigin(int origin) {
  if (origin == fill_origin_) return;
  fill_origin_ = origin;
  SetVerticesDirty();
}

void Image::set_pixelsPerUnitMultiplier(float m) {
  if (!std::isfinite(m)) return;
  // The multiplier is used as a divisor, so it is kept at 0.01 or more.
  ppu_multiplier_ = std::max(0.01f, m);
  SetVerticesDirty();
}

// The number of sprite pixels per local unit: a sprite of 200 on a canvas with reference 100 gives
// 2, so each pixel covers half a unit. Without a canvas, or with a reference that is not positive,
// the default stands in and the division stays valid.
float Image::PixelsPerUnitOf(const Canvas* c) const {
  const Sprite* s = activeSprite();
  const float spritePpu = s ? s->pixelsPerUnit() : Sprite::kDefaultPixelsPerUnit;
  const float reference =
      c && c->referencePixelsPerUnit > 0 ? c->referencePixelsPerUnit : Sprite::kDefaultPixelsPerUnit;
  return spritePpu / reference;
}

float Image::pixelsPerUnit() { return PixelsPerUnitOf(canvas()); }

bool Image::hasBorder() const {
  const Sprite* s = activeSprite();
  if (s == nullptr) return false;
  const Vector4 b = s->border();
  return b.x > 0 || b.y > 0 || b.z > 0 || b.w > 0;
}

// Falls back to the material's texture when there is no sprite or the sprite has no texture.
Texture* Image::mainTexture() const {
  if (const Sprite* s = activeSprite(); s != nullptr && s->texture() != nullptr) return s->texture();
  const Material* m = material();
  return m ? m->mainTexture() : nullptr;
}

// Sliced and tiled images ask for their borders alone, since the middle can shrink to nothing.
// Borders of 10 and 10 at 2 pixels per unit and multiplier 1 give 10. Other types ask for the full
// sprite width and ignore the multiplier.
float Image::preferredWidth() const {
  const Sprite* s = activeSprite();
  if (s == nullptr) return 0;
  const float ppu = PixelsPerUnitOf(const_cast<Image*>(this)->canvas());
  if (type_ == Type::Sliced || type_ == Type::Tiled) return (s->border().x + s->border().z) / (ppu * ppu_multiplier_);
  return s->rect().width / ppu;
}

float Image::preferredHeight() const {
  const Sprite* s = activeSprite();
  if (s == nullptr) return 0;
  const float ppu = PixelsPerUnitOf(const_cast<Image*>(this)->canvas());
  if (type_ == Type::Sliced || type_ == Type::Tiled) return (s->border().y + s->border().w) / (ppu * ppu_multiplier_);
  return s->rect().height / ppu;
}

void Image::SetNativeSize() {
  const Sprite* s = activeSprite();
  if (s == nullptr) return;
  const float ppu = pixelsPerUnit();
  RectTransform* rt = rectTransform();
  // The anchors are brought together first, because sizeDelta is the size itself just when they
  // coincide; otherwise it is added to the distance between them.
  rt->set_anchorMax(rt->anchorMin());
  rt->set_sizeDelta(s->rect().size() / ppu);
  SetAllDirty();
}

Rect Image::DrawingRect(bool keepAspect) {
  Rect r = GetPixelAdjustedRect();
  const Sprite* s = activeSprite();
  if (!keepAspect || s == nullptr || s->rect().height <= 0 || r.height <= 0 || r.width <= 0) return r;
  const float spriteRatio = s->rect().width / s->rect().height;
  const float rectRatio = r.width / r.height;
  const Vector2 pivot = rectTransform()->pivot();
  // The sprite is relatively wider, so the width stays and the height shrinks around the pivot. A
  // 200 by 100 sprite in a 100 by 100 rectangle gives h = 50, and a pivot of 0.5 moves y up by 25.
  if (spriteRatio > rectRatio) {
    const float h = r.width / spriteRatio;
    r.y += (r.height - h) * pivot.y;
    r.height = h;
  } else {
    const float w = r.height * spriteRatio;
    r.x += (r.width - w) * pivot.x;
    r.width = w;
  }
  return r;
}

void Image::OnPopulateMesh(VertexHelper& vh) {
  // Cleared up front because the generators append, and some append nothing, which must leave an
  // empty mesh.
  vh.Clear();
  const Color32 c = Color32::From(color());
  const Sprite* s = activeSprite();
  switch (type_) {
    case Type::Simple:
      GenerateSimple(vh, DrawingRect(preserve_aspect_), OuterUV(s), c);
      break;
    case Type::Sliced:
      // A border implies a sprite, which GenerateSliced relies on when it reads s->border()
      // unchecked. Without a border the whole sprite is stretched, whatever fillCenter says.
      if (hasBorder()) {
        GenerateSliced(vh, GetPixelAdjustedRect(), c);
      } else {
        GenerateSimple(vh, GetPixelAdjustedRect(), OuterUV(s), c);
      }
      break;
    case Type::Tiled:
      GenerateTiled(vh, GetPixelAdjustedRect(), c);
      break;
    case Type::Filled:
      GenerateFilled(vh, DrawingRect(preserve_aspect_), c);
      break;
  }
}

void Image::GenerateSimple(VertexHelper& vh, const Rect& r, const Rect& uv, Color32 c) const {
  detail::AddQuad(vh, r.min(), r.max(), uv.min(), uv.max(), c);
}

void Image::GenerateSliced(VertexHelper& vh, const Rect& r, Color32 c) {
  const Sprite* s = activeSprite();
  const Rect outer = OuterUV(s), inner = InnerUV(s);
  const Vector4 border = FitBorders(Scaled(s->border(), 1 / (pixelsPerUnit() * ppu_multiplier_)), r);
  // Four cuts per axis make a 3 by 3 grid. From 0 to 100 with borders of 10 the cuts are 0, 10, 90
  // and 100, paired with the matching texture cuts below, so corners keep their size while the
  // middle stretches.
  const float xs[4] = {r.xMin(), r.xMin() + border.x, r.xMax() - border.z, r.xMax()};
  const float ys[4] = {r.yMin(), r.yMin() + border.y, r.yMax() - border.w, r.yMax()};
  const float us[4] = {outer.xMin(), inner.xMin(), inner.xMax(), outer.xMax()};
  const float vs[4] = {outer.yMin(), inner.yMin(), inner.yMax(), outer.yMax()};
  for (int x = 0; x < 3; ++x) {
    for (int y = 0; y < 3; ++y) {
      if (!fill_center_ && x == 1 && y == 1) continue;
      if (xs[x + 1] <= xs[x] || ys[y + 1] <= ys[y]) continue;  // a slice the border squeezed out
      detail::AddQuad(vh, {xs[x], ys[y]}, {xs[x + 1], ys[y + 1]}, {us[x], vs[y]}, {us[x + 1], vs[y + 1]}, c);
    }
  }
}

void Image::GenerateTiled(VertexHelper& vh, const Rect& r, Color32 c) {
  // The sprite may be null here; the whole rectangle then counts as one tile.
  const Sprite* s = activeSprite();
  const Rect outer = OuterUV(s), inner = InnerUV(s);
  const float unitsPerPixel = 1 / (pixelsPerUnit() * ppu_multiplier_);
  const Vector4 border = s ? FitBorders(Scaled(s->border(), unitsPerPixel), r) : Vector4{};
  // The repeated middle of the sprite, in local units; a sprite without a middle repeats whole.
  float tileW = s ? (s->rect().width - s->border().x - s->border().z) * unitsPerPixel : r.width;
  float tileH = s ? (s->rect().height - s->border().y - s->border().w) * unitsPerPixel : r.height;
  const float x0 = r.xMin() + border.x, x1 = r.xMax() - border.z;
  const float y0 = r.yMin() + border.y, y1 = r.yMax() - border.w;
  // When the borders take up the whole sprite, one tile spans the inner area. The negated test
  // also catches NaN, which tileW <= 0 would let through.
  if (!(tileW > 0)) tileW = std::max(0.f, x1 - x0);
  if (!(tileH > 0)) tileH = std::max(0.f, y1 - y0);
  if (tileW > 0 && tileH > 0) {
    // Counts the middle's quads, with partial tiles rounded up. At 64000 the ratio to the budget
    // is 4, so k = 2 doubles both sides and leaves about a quarter as many.
    const double count = std::ceil((x1 - x0) / tileW) * std::ceil((y1 - y0) / tileH);
    if (count > kMaxTiles) {
      // Too many repeats: grow the tiles (same aspect) until they fit the budget.
      const float k = static_cast<float>(std::sqrt(count / kMaxTiles));
      tileW *= k;
      tileH *= k;
    }
  }
  const Vector2 uvLo = inner.min(), uvSize = inner.size();
  // Walks one axis and gives each tile's start, end and visible fraction. From 0 to 25 with tiles
  // of 10 it emits 0 to 10 and 10 to 20 at fraction 1, then 20 to 25 at 0.5. Callers scale the
  // texture range by the fraction, so the last tile is cropped, not squeezed.
  auto tileAxis = [](float from, float to, float tile, auto&& emit) {
    if (!(tile > 0) || to <= from) return;
    for (float a = from; a < to; a += tile)
      emit(a, std::min(a + tile, to), std::min(1.f, (std::min(a + tile, to) - a) / tile));
  };
  if (fill_center_) {
    tileAxis(y0, y1, tileH, [&](float ya, float yb, float fy) {
      tileAxis(x0, x1, tileW, [&](float xa, float xb, float fx) {
        detail::AddQuad(vh, {xa, ya}, {xb, yb}, uvLo, {uvLo.x + uvSize.x * fx, uvLo.y + uvSize.y * fy}, c);
      });
    });
  }
  // Reached with fillCenter off as well, so the frame is still drawn around an empty middle.
  if (!hasBorder()) return;
  // Edges repeat along their length; corners are drawn once.
  tileAxis(y0, y1, tileH, [&](float ya, float yb, float fy) {
    // Uses the same tile steps and cropping as the middle, so the edge pattern stays lined up with
    // it.
    const float vb = inner.yMin() + uvSize.y * fy;
    detail::AddQuad(vh, {r.xMin(), ya}, {x0, yb}, {outer.xMin(), inner.yMin()}, {inner.xMin(), vb}, c);
    detail::AddQuad(vh, {x1, ya}, {r.xMax(), yb}, {inner.xMax(), inner.yMin()}, {outer.xMax(), vb}, c);
  });
  tileAxis(x0, x1, tileW, [&](float xa, float xb, float fx) {
    const float ub = inner.xMin() + uvSize.x * fx;
    detail::AddQuad(vh, {xa, r.yMin()}, {xb, y0}, {inner.xMin(), outer.yMin()}, {ub, inner.yMin()}, c);
    detail::AddQuad(vh, {xa, y1}, {xb, r.yMax()}, {inner.xMin(), inner.yMax()}, {ub, outer.yMax()}, c);
  });
  // The first index picks the low or high side, the second the start or end of that corner's span.
  // A corner with no width or height is skipped below.
  const float cx[2][2] = {{r.xMin(), x0}, {x1, r.xMax()}};
  const float cy[2][2] = {{r.yMin(), y0}, {y1, r.yMax()}};
  const float cu[2][2] = {{outer.xMin(), inner.xMin()}, {inner.xMax(), outer.xMax()}};
  const float cv[2][2] = {{outer.yMin(), inner.yMin()}, {inner.yMax(), outer.yMax()}};
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 2; ++j)
      if (cx[i][1] > cx[i][0] && cy[j][1] > cy[j][0])
        detail::AddQuad(vh, {cx[i][0], cy[j][0]}, {cx[i][1], cy[j][1]}, {cu[i][0], cv[j][0]}, {cu[i][1], cv[j][1]}, c);
}

void Image::GenerateFilled(VertexHelper& vh, const Rect& r, Color32 c) const {
  // Too small a fill draws nothing and leaves the mesh empty.
  if (fill_amount_ < 0.001f) return;
  const Rect uv = OuterUV(activeSprite());
  const float f = fill_amount_;
  switch (fill_method_) {
    case FillMethod::Horizontal: {
      const bool fromRight = fill_origin_ == static_cast<int>(OriginHorizontal::Right);
      // Position and texture are cut by the same fraction, so the picture is uncovered rather than
      // squeezed. At 0.25 from the right, a width of 200 shows its last 50 units and the last
      // quarter of the texture.
      const float w = r.width * f, uw = uv.width * f;
      if (fromRight) {
        detail::AddQuad(vh, {r.xMax() - w, r.yMin()}, r.max(), {uv.xMax() - uw, uv.yMin()}, uv.max(), c);
      } else {
        detail::AddQuad(vh, r.min(), {r.xMin() + w, r.yMax()}, uv.min(), {uv.xMin() + uw, uv.yMax()}, c);
      }
      return;
    }
    case FillMethod::Vertical: {
      const bool fromTop = fill_origin_ == static_cast<int>(OriginVertical::Top);
      const float h = r.height * f, vh2 = uv.height * f;
      if (fromTop) {
        detail::AddQuad(vh, {r.xMin(), r.yMax() - h}, r.max(), {uv.xMin(), uv.yMax() - vh2}, uv.max(), c);
      } else {
        detail::AddQuad(vh, r.min(), {r.xMax(), r.yMin() + h}, uv.min(), {uv.xMax(), uv.yMin() + vh2}, c);
      }
      return;
    }
    default:
      break;
  }
  // Radial fills: a centre in the unit square, the direction into the filled region, and its
  // angular range; clockwise sweeps start on the counter-clockwise side of that range.
  Vector2 center;
  float inward = 0, range = 360;
  // Keeps the index inside the four-entry tables below: 5 becomes 1 and -1 becomes 3.
  const int o = fill_origin_ & 3;
  if (fill_method_ == FillMethod::Radial90) {
    // Corners run lower left, upper left, upper right, lower right. Each angle, in degrees
    // counter-clockwise from the right, points at the opposite corner, so both tables must keep
    // the same order.
    const Vector2 corners[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    const float into[4] = {45, -45, -135, 135};
    center = corners[o];
    inward = into[o];
    range = 90;
  } else if (fill_method_ == FillMethod::Radial180) {
    // The middles of the bottom, left, top and right edges, each with the angle pointing straight
    // into the rectangle.
    const Vector2 edges[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
    const float into[4] = {90, 0, -90, 180};
    center = edges[o];
    inward = into[o];
    range = 180;
  } else {
    // The sweep starts pointing at the origin's edge.
    const float towards[4] = {-90, 0, 90, 180};
    center = {0.5f, 0.5f};
    const float start = towards[o];
    // A full turn has no inward side, so it starts at the origin's angle in either direction and
    // skips the half-range shift below.
    detail::AddRadialFill(vh, r, uv, c, center, start, fill_clockwise_ ? -360 * f : 360 * f);
    return;
  }
  // For Radial90 at the lower left, inward is 45: clockwise starts at 90 and at fill 0.5 sweeps
  // -45 degrees, ending at 45. Counter-clockwise starts at 0 and ends at 45 too, covering the
  // other half.
  const float start = fill_clockwise_ ? inward + range / 2 : inward - range / 2;
  detail::AddRadialFill(vh, r, uv, c, center, start, fill_clockwise_ ? -range * f : range * f);
}

bool Image::IsRaycastLocationValid(Vector2 screenPoint, Camera* eventCamera) {
  // At 0 or below the alpha is not consulted; above 1 no pixel can pass, as alpha ends at 1.
  if (alphaHitTestMinimumThreshold <= 0) return true;
  if (alphaHitTestMinimumThreshold > 1) return false;
  const Sprite* s = activeSprite();
  const Texture2D* t = s ? s->texture() : nullptr;
  // Without pixel data to read, the alpha test is skipped and the point accepted.
  if (t == nullptr || t->rgba() == nullptr) return true;
  Vector2 local;
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(rectTransform(), screenPoint, eventCamera, local))
    return false;
  const Rect r = GetPixelAdjustedRect();
  if (r.width <= 0 || r.height <= 0) return false;
  // From the rectangle's lower-left corner into sprite pixels (sliced: borders map one to one).
  Vector2 p = local - r.min();
  const Vector2 size = s->rect().size();
  if (type_ == Type::Sliced && hasBorder()) {
    const float k = pixelsPerUnit() * ppu_multiplier_;
    const Vector4 b = FitBorders(Scaled(s->border(), 1 / k), r);
    // Maps one axis piecewise, undoing the slicing. For a sprite of 100 with borders of 20, drawn
    // 300 long with borders of 20, 150 lies halfway through the middle and gives 20 + 0.5 * 60 =
    // 50, while 290 lies in the far border and gives 90. The zero checks keep a missing border or
    // middle from dividing by zero.
    auto map = [](float v, float lo, float hi, float extent, float spriteLo, float spriteHi, float spriteExtent) {
      if (v < lo) return lo > 0 ? v / lo * spriteLo : 0.f;
      if (v > extent - hi) return spriteExtent - (hi > 0 ? (extent - v) / hi * spriteHi : 0.f);
      const float middle = extent - lo - hi;
      return spriteLo + (middle > 0 ? (v - lo) / middle : 0.f) * (spriteExtent - spriteLo - spriteHi);
    };
    p = {map(p.x, b.x, b.z, r.width, s->border().x, s->border().z, size.x),
         map(p.y, b.y, b.w, r.height, s->border().y, s->border().w, size.y)};
  } else {
    p = {p.x / r.width * size.x, p.y / r.height * size.y};
  }
  // A point on the far edge maps one past the last pixel, for example 64 in a texture 64 wide, so
  // the clamp brings it back to 63.
  const int x = std::clamp(static_cast<int>(s->rect().x + p.x), 0, t->width() - 1);
  const int yUp = std::clamp(static_cast<int>(s->rect().y + p.y), 0, t->height() - 1);
  const size_t row = static_cast<size_t>(t->height() - 1 - yUp);  // texture rows run from the top
  // Pixels take four bytes with alpha last: row 2, x 5 in a width of 64 reads byte (128 + 5) * 4 +
  // 3 = 535.
  const uint8_t alpha = t->rgba()[(row * static_cast<size_t>(t->width()) + static_cast<size_t>(x)) * 4 + 3];
  // The threshold itself counts as a hit. At 0.5, an alpha of 128 passes and 127 does not.
  return alpha / 255.f >= alphaHitTestMinimumThreshold;
}

}  // namespace engine
