// Image (with its Type), RawImage. Fill methods and origins arrive as integers (Horizontal 0,
// Vertical 1, Radial90 2, Radial180 3, Radial360 4; origins as their enumerations number them).
#include "engine/luart/lua_class.h"
#include "engine/ui/images/image.h"
#include "engine/ui/images/raw_image.h"
#include "lua/bindings/engine_ui/engine_ui_bindings.h"
#include "lua/bindings/engine_ui/enum_arguments.h"

namespace qv {

namespace {

using engine::Image;

// The threshold is a plain member of Image with no accessor functions, so this pair supplies the
// getter and setter that Property takes.
float HitThreshold(const Image& i) { return i.alphaHitTestMinimumThreshold; }
void SetHitThreshold(Image& i, float t) { i.alphaHitTestMinimumThreshold = t; }
// Origins are numbered per fill method, so they arrive as a plain int and SetChecked, which needs
// one enumeration, does not fit. The test allows 0 to 3 whatever the current method is, so scripts
// may set fillMethod and fillOrigin in either order. 4 raises.
void SetOrigin(Image& i, int origin) {
  if (origin < 0 || origin > 3)
    throw engine::LuaScriptError("fill origin " + std::to_string(origin) + " is out of range");
  i.set_fillOrigin(origin);
}

}  // namespace

void Lua_Image::reg(lua_State* L) {
  using Type = Image::Type;
  using Fill = Image::FillMethod;
  // The last argument of SetChecked is the highest value allowed and has to follow the enumeration
  // if it grows. Assigning 4 to type raises, as Filled is 3, while 4 is valid for fillMethod as
  // Radial360. The sizes from minWidth to flexibleHeight have no setter, so scripts can only read
  // them.
  engine::LuaClass<Image>(L, "Image")
      .Base<engine::MaskableGraphic>()
      .Method<&Image::CalculateLayoutInputHorizontal>("CalculateLayoutInputHorizontal")
      .Method<&Image::CalculateLayoutInputVertical>("CalculateLayoutInputVertical")
      .Method<&Image::IsRaycastLocationValid>("IsRaycastLocationValid")
      .Property<&Image::sprite, &Image::set_sprite>("sprite")
      .Property<&Image::overrideSprite, &Image::set_overrideSprite>("overrideSprite")
      .Property<&Image::type, &SetChecked<Image, Type, &Image::set_type, Type::Filled>>("type")
      .Property<&Image::preserveAspect, &Image::set_preserveAspect>("preserveAspect")
      .Property<&Image::fillCenter, &Image::set_fillCenter>("fillCenter")
      .Property<&Image::fillMethod, &SetChecked<Image, Fill, &Image::set_fillMethod, Fill::Radial360>>("fillMethod")
      .Property<&Image::fillAmount, &Image::set_fillAmount>("fillAmount")
      .Property<&Image::fillClockwise, &Image::set_fillClockwise>("fillClockwise")
      .Property<&Image::fillOrigin, &SetOrigin>("fillOrigin")
      .Property<&HitThreshold, &SetHitThreshold>("alphaHitTestMinimumThreshold")
      .Property<&Image::pixelsPerUnitMultiplier, &Image::set_pixelsPerUnitMultiplier>("pixelsPerUnitMultiplier")
      .Property<&Image::pixelsPerUnit>("pixelsPerUnit")
      .Property<&Image::hasBorder>("hasBorder")
      .Property<&Image::minWidth>("minWidth")
      .Property<&Image::preferredWidth>("preferredWidth")
      .Property<&Image::flexibleWidth>("flexibleWidth")
      .Property<&Image::minHeight>("minHeight")
      .Property<&Image::preferredHeight>("preferredHeight")
      .Property<&Image::flexibleHeight>("flexibleHeight")
      .Property<&Image::layoutPriority>("layoutPriority");
}

// The numbers are written out by hand and have to match Image::Type, because a script assigns them
// to Image.type as integers. Filled is also the upper bound that the setter checks against.
void Lua_Image_Type::reg(lua_State* L) {
  engine::LuaClass<Image::Type>(L, "Image.Type")
      .Constant("Simple", 0)
      .Constant("Sliced", 1)
      .Constant("Tiled", 2)
      .Constant("Filled", 3);
}

void Lua_RawImage::reg(lua_State* L) {
  // Only the UV rectangle is added here; colour, masking and raycast members come through
  // MaskableGraphic and its base.
  engine::LuaClass<engine::RawImage>(L, "RawImage")
      .Base<engine::MaskableGraphic>()
      .Property<&engine::RawImage::uvRect, &engine::RawImage::set_uvRect>("uvRect");
}

}  // namespace qv
