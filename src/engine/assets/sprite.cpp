/*
 * Makes sprites from a texture and a pixel rect, and derives their world bounds and texture
 * coordinates. Make does the validation for both routes: Create hands its result to the asset
 * store, while DecodeSprite reads a JSON record and returns the sprite to its caller. ConvertFrom
 * serves a request for a sprite where a texture is stored, preferring a sprite record beside it.
 */
#include "engine/assets/sprite.h"

#include <cmath>

#include "engine/assets/asset_store.h"
#include "engine/assets/builtin_decoders.h"
#include "engine/core/log.h"

namespace engine {

namespace {

// Scales a pair of borders down so that they fit into `extent`.
void FitBorders(float& a, float& b, float extent) {
  // Negative borders count as 0 before the pair is measured.
  a = std::max(0.f, a);
  b = std::max(0.f, b);
  if (a + b > extent && a + b > 0) {
    // One factor for both sides keeps their ratio: borders 30 and 10 in an extent of 20 give k =
    // 0.5, so 15 and 5.
    const float k = extent / (a + b);
    a *= k;
    b *= k;
  }
}

}  // namespace

// Takes the pivot in pixels and checks nothing; Make does the checks and converts the pivot from a
// fraction of the rect.
Sprite::Sprite(std::string name, Texture2D* texture, Rect rect, Vector2 pivotPixels, float pixelsPerUnit,
               Vector4 border)
    : Object(std::move(name)),
      texture_(texture),
      rect_(rect),
      pivot_(pivotPixels),
      border_(border),
      pixels_per_unit_(pixelsPerUnit) {}

Sprite* Sprite::Create(Texture2D* texture, Rect rect, Vector2 pivot, float pixelsPerUnit, Vector4 border) {
  std::unique_ptr<Sprite> made =
      Make(texture ? texture->name() : std::string(), texture, rect, pivot, pixelsPerUnit, border);
  return made ? AssetStore::Current().Adopt(std::move(made)) : nullptr;
}

std::unique_ptr<Sprite> Sprite::Make(std::string name, Texture2D* texture, Rect rect, Vector2 pivot,
                                     float pixelsPerUnit, Vector4 border) {
  if (texture == nullptr) {
    Debug::LogError("Sprite \"" + name + "\": no texture");
    return nullptr;
  }
  // The rect may touch the texture's edges but not cross them: in a texture 64 wide, x 60 with
  // width 8 ends at 68 and is refused. A NaN or infinite width or height fails these comparisons
  // as well, and a zero size passes.
  const bool inside = std::isfinite(rect.x) && std::isfinite(rect.y) && rect.x >= 0 && rect.y >= 0 && rect.width >= 0 &&
                      rect.height >= 0 && rect.x + rect.width <= static_cast<float>(texture->width()) &&
                      rect.y + rect.height <= static_cast<float>(texture->height());
  if (!inside) {
    Debug::LogError("Sprite \"" + name + "\": the rect lies outside texture \"" + texture->name() + "\"");
    return nullptr;
  }
  // Written as a negated comparison so that NaN is refused too.
  if (!(pixelsPerUnit > 0) || !std::isfinite(pixelsPerUnit)) {
    Debug::LogError("Sprite \"" + name + "\": pixels per unit must be positive");
    return nullptr;
  }
  // Only a non-finite pivot is replaced by the centre; a finite one outside 0..1 is kept.
  if (!pivot.finite()) pivot = {0.5f, 0.5f};
  Vector4 fitted = border;
  // x and z are the left and right borders and share the width; y and w are bottom and top and
  // share the height.
  FitBorders(fitted.x, fitted.z, rect.width);
  FitBorders(fitted.y, fitted.w, rect.height);
  if (!(fitted == border))
    Debug::LogWarning("Sprite \"" + name + "\": borders larger than the sprite were scaled down");
  return std::make_unique<Sprite>(std::move(name), texture, rect, Vector2::Scale(pivot, rect.size()), pixelsPerUnit,
                                  fitted);
}

// The box is relative to the pivot, in units. A 100 x 50 rect at 100 pixels per unit measures 1 x
// 0.5; its centre is (0, 0) for a pivot in the middle and (0.5, 0.25) for one at the rect's
// origin.
Bounds Sprite::bounds() const {
  const Vector2 size = rect_.size() / pixels_per_unit_;
  const Vector2 centre = (rect_.size() * 0.5f - pivot_) / pixels_per_unit_;
  return {{centre.x, centre.y, 0}, {size.x, size.y, 0}};
}

Rect Sprite::uvRect() const {
  const Texture2D* t = texture_.get();
  // The sprite's texture reference can be empty, and a zero dimension would divide by zero below;
  // both give an empty rect.
  if (t == nullptr || t->width() == 0 || t->height() == 0) return {};
  const float w = static_cast<float>(t->width()), h = static_cast<float>(t->height());
  return {rect_.x / w, rect_.y / h, rect_.width / w, rect_.height / h};
}

Object* Sprite::ConvertFrom(Object& stored, std::string_view path, const SiblingLoader& loadSibling) {
  auto* texture = dynamic_cast<Texture2D*>(&stored);
  if (texture == nullptr) return nullptr;
  const size_t dot = path.rfind('.');
  const size_t slash = path.rfind('/');
  // Cuts the extension only when the last dot follows the last slash: "ui/icon.png" becomes
  // "ui/icon", while "ui.v2/icon" stays whole.
  const std::string stem(
      dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash) ? path.substr(0, dot) : path);
  // A record wins over the plain texture, as it may carry its own rect, pivot and border.
  if (Object* record = loadSibling(stem + ".sprite", AssetType::Of<Sprite>())) return record;
  const Rect whole{0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
  return Create(texture, whole, {0.5f, 0.5f});
}

namespace detail {

// A sprite-sheet record: {"texture": "<path in the bundle>", "rect": [x, y, w, h],
// "pivot": [x, y], "border": [left, bottom, right, top], "pixelsPerUnit": n}; all but the
// texture may be left out (the whole texture, its centre, no border, 100).
std::unique_ptr<Object> DecodeSprite(AssetPayload&& payload, const AssetType&, std::string& error) {
  std::optional<nlohmann::json> doc = ParseJsonObject(payload.bytes, error);
  if (!doc) return nullptr;
  try {
    // A missing or non-string "texture" throws here, and the handler at the end turns that into
    // `error`.
    const std::string texturePath = doc->at("texture").get<std::string>();
    // An empty loader and a sibling that is not a Texture2D both end as null, reported by the
    // check below.
    auto* texture = payload.loadSibling
                        ? dynamic_cast<Texture2D*>(payload.loadSibling(texturePath, AssetType::Of<Texture2D>()))
                        : nullptr;
    if (texture == nullptr) {
      error = "sprite texture \"" + texturePath + "\" is not in the bundle";
      return nullptr;
    }
    Rect rect{0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
    if (auto r = doc->find("rect"); r != doc->end()) {
      // at() throws on an array that is too short, so an incomplete rect rejects the record; extra
      // elements are ignored.
      rect = {r->at(0).get<float>(), r->at(1).get<float>(), r->at(2).get<float>(), r->at(3).get<float>()};
    }
    Vector2 pivot{0.5f, 0.5f};
    if (auto p = doc->find("pivot"); p != doc->end()) pivot = {p->at(0).get<float>(), p->at(1).get<float>()};
    Vector4 border;
    if (auto b = doc->find("border"); b != doc->end()) {
      border = {b->at(0).get<float>(), b->at(1).get<float>(), b->at(2).get<float>(), b->at(3).get<float>()};
    }
    // The default applies only when the key is absent; a value that is not a number throws.
    const float ppu = doc->value("pixelsPerUnit", Sprite::kDefaultPixelsPerUnit);
    std::unique_ptr<Sprite> made = Sprite::Make(payload.name, texture, rect, pivot, ppu, border);
    // Make has already logged the exact reason; `error` carries only this general one.
    if (!made) error = "the sprite record does not fit its texture";
    return made;
  } catch (const nlohmann::json::exception& e) {
    error = std::string("not a sprite record: ") + e.what();
    return nullptr;
  }
}

}  // namespace detail

}  // namespace engine
