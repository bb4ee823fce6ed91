// Canvas, CanvasGroup, RectTransformUtility and TextAnchor. Render modes and channels arrive as
// integers (ScreenSpaceOverlay 0, ScreenSpaceCamera 1, WorldSpace 2; channel bits TexCoord1 1,
// TexCoord2 2, TexCoord3 4, Normal 8, Tangent 16). Cameras are not script objects: the
// utility's camera arguments are nil for overlay canvases.
#include <tuple>

#include "engine/luart/lua_class.h"
#include "engine/ui/canvas/canvas.h"
#include "engine/ui/canvas/canvas_group.h"
#include "engine/ui/canvas/rect_transform_utility.h"
#include "engine/ui/layout/text_anchor.h"
#include "lua/bindings/engine_ui/engine_ui_bindings.h"
#include "lua/bindings/engine_ui/enum_arguments.h"

namespace qv {

namespace {

using engine::Canvas;
using engine::CanvasGroup;
using engine::RectTransform;
using engine::RectTransformUtility;
using engine::Vector2;

// The cast back to an integer returns the same bits that SetChannels takes: after setting 3, a
// script reads 3.
int Channels(const Canvas& c) { return static_cast<int>(c.additionalShaderChannels); }
void SetChannels(Canvas& c, int bits) {
  // The channels are a bit mask, so a range test is enough: the five bits add up to 1 + 2 + 4 + 8
  // + 16 = 31, and each number from 0 to 31 is some combination of them. For example 9 means
  // TexCoord1 with Normal, 0 means no channel, and 32 is refused. The throw comes before the
  // store, so a refused value leaves the canvas unchanged.
  if (bits < 0 || bits > 31)
    throw engine::LuaScriptError("shader channels " + std::to_string(bits) + " are out of range");
  c.additionalShaderChannels = static_cast<engine::AdditionalCanvasShaderChannels>(bits);
}
// planeDistance, referencePixelsPerUnit and pixelPerfect are plain members of the canvas, so these
// pairs read and write them with no engine setter in between.
float PlaneDistance(const Canvas& c) { return c.planeDistance; }
void SetPlaneDistance(Canvas& c, float d) { c.planeDistance = d; }
float ReferencePixelsPerUnit(const Canvas& c) { return c.referencePixelsPerUnit; }
void SetReferencePixelsPerUnit(Canvas& c, float v) { c.referencePixelsPerUnit = v; }
bool PixelPerfect(const Canvas& c) { return c.pixelPerfect; }
void SetPixelPerfect(Canvas& c, bool on) { c.pixelPerfect = on; }

// The point, or false and no point.
std::tuple<bool, Vector2> LocalPoint(const RectTransform* rect, Vector2 screenPoint, engine::Camera* cam) {
  // The utility fills the point through a reference parameter, which scripts have no equivalent
  // for, so flag and point go back together with the flag first. A caller must test the flag
  // before using the point.
  Vector2 local;
  const bool hit = RectTransformUtility::ScreenPointToLocalPointInRectangle(rect, screenPoint, cam, local);
  return {hit, local};
}
// Works as LocalPoint does, but the point is a Vector3 in world space.
std::tuple<bool, engine::Vector3> WorldPoint(const RectTransform* rect, Vector2 screenPoint, engine::Camera* cam) {
  engine::Vector3 world;
  const bool hit = RectTransformUtility::ScreenPointToWorldPointInRectangle(rect, screenPoint, cam, world);
  return {hit, world};
}
bool Contains(const RectTransform* rect, Vector2 screenPoint, engine::Camera* cam) {
  return RectTransformUtility::RectangleContainsScreenPoint(rect, screenPoint, cam);
}
// The camera comes first here, whereas the rectangle tests above take it last.
Vector2 ToScreen(engine::Camera* cam, engine::Vector3 world) {
  return RectTransformUtility::WorldToScreenPoint(cam, world);
}
Vector2 AdjustPoint(Vector2 point, engine::Transform* t, Canvas* c) {
  return RectTransformUtility::PixelAdjustPoint(point, t, c);
}
engine::Rect AdjustRect(RectTransform* rect, Canvas* c) { return RectTransformUtility::PixelAdjustRect(rect, c); }

}  // namespace

// The renderMode setter goes through SetChecked with WorldSpace, 2, as the highest accepted mode;
// a new mode after it would need that limit raised. isRootCanvas and rootCanvas have no setter, so
// scripts can only read them.
void Lua_Canvas::reg(lua_State* L) {
  engine::LuaClass<Canvas>(L, "Canvas")
      .Base<engine::Behaviour>()
      .Static<&Canvas::ForceUpdateCanvases>("ForceUpdateCanvases")
      .Property<&Canvas::renderMode,
                &SetChecked<Canvas, engine::RenderMode, &Canvas::set_renderMode, engine::RenderMode::WorldSpace>>(
          "renderMode")
      .Property<&Canvas::scaleFactor, &Canvas::set_scaleFactor>("scaleFactor")
      .Property<&Canvas::sortingOrder, &Canvas::set_sortingOrder>("sortingOrder")
      .Property<&Canvas::overrideSorting, &Canvas::set_overrideSorting>("overrideSorting")
      .Property<&PlaneDistance, &SetPlaneDistance>("planeDistance")
      .Property<&ReferencePixelsPerUnit, &SetReferencePixelsPerUnit>("referencePixelsPerUnit")
      .Property<&PixelPerfect, &SetPixelPerfect>("pixelPerfect")
      .Property<&Channels, &SetChannels>("additionalShaderChannels")
      .Property<&Canvas::isRootCanvas>("isRootCanvas")
      .Property<&Canvas::rootCanvas>("rootCanvas");
}

// Each of the four properties writes through the group's own setter, not straight to a member.
void Lua_CanvasGroup::reg(lua_State* L) {
  engine::LuaClass<CanvasGroup>(L, "CanvasGroup")
      .Base<engine::UIBehaviour>()
      .Method<&CanvasGroup::IsRaycastLocationValid>("IsRaycastLocationValid")
      .Property<&CanvasGroup::alpha, &CanvasGroup::set_alpha>("alpha")
      .Property<&CanvasGroup::interactable, &CanvasGroup::set_interactable>("interactable")
      .Property<&CanvasGroup::blocksRaycasts, &CanvasGroup::set_blocksRaycasts>("blocksRaycasts")
      .Property<&CanvasGroup::ignoreParentGroups, &CanvasGroup::set_ignoreParentGroups>("ignoreParentGroups");
}

// The script names are those of the utility's own functions, but the two ScreenPointTo calls
// return flag and point where the engine function takes an out parameter.
void Lua_RectTransformUtility::reg(lua_State* L) {
  engine::LuaClass<RectTransformUtility>(L, "RectTransformUtility")
      .Static<&LocalPoint>("ScreenPointToLocalPointInRectangle")
      .Static<&WorldPoint>("ScreenPointToWorldPointInRectangle")
      .Static<&Contains>("RectangleContainsScreenPoint")
      .Static<&ToScreen>("WorldToScreenPoint")
      .Static<&AdjustPoint>("PixelAdjustPoint")
      .Static<&AdjustRect>("PixelAdjustRect");
}

void Lua_TextAnchor::reg(lua_State* L) {
  // The position in this list is the constant's value, row by row: row times 3 plus column.
  // MiddleRight is 1 * 3 + 2 = 5 and LowerRight is 8, so moving a name changes the number scripts
  // get for it.
  const char* names[] = {"UpperLeft",   "UpperCenter", "UpperRight",  "MiddleLeft", "MiddleCenter",
                         "MiddleRight", "LowerLeft",   "LowerCenter", "LowerRight"};
  engine::LuaClass<engine::TextAnchor> anchors(L, "TextAnchor");
  // The bound repeats the length of the list; a tenth name would not be registered until it grows
  // too.
  for (int i = 0; i < 9; ++i) anchors.Constant(names[i], i);
}

}  // namespace qv
