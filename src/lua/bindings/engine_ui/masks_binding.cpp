// Mask, MaskUtilities, RectMask2D, Clipping and ClipperRegistry.
#include <algorithm>
#include <tuple>
#include <vector>

#include "engine/luart/lua_class.h"
#include "engine/luart/lua_ref.h"
#include "engine/ui/masks/clipper_registry.h"
#include "engine/ui/masks/clipping.h"
#include "engine/ui/masks/mask.h"
#include "engine/ui/masks/mask_utilities.h"
#include "engine/ui/masks/maskable_graphic.h"
#include "engine/ui/masks/rect_mask_2d.h"
#include "lua/bindings/engine_ui/engine_ui_bindings.h"

namespace qv {

namespace {

using engine::Mask;
using engine::MaskUtilities;
using engine::RectMask2D;

// The parameter is a MaskableGraphic pointer, so that is the type the script argument is read as,
// and the mask pointer comes back exactly as the utility returned it.
engine::RectMask2D* MaskForClippable(engine::MaskableGraphic* g) { return MaskUtilities::GetRectMaskForClippable(g); }
// AddClippable and RemoveClippable are bound through these wrappers, so both accept the same
// argument type, a graphic.
void AddClippable(RectMask2D& m, engine::MaskableGraphic* g) { m.AddClippable(g); }
void RemoveClippable(RectMask2D& m, engine::MaskableGraphic* g) { m.RemoveClippable(g); }
// The parameter type narrows what scripts can enter here: the registry call receives a RectMask2D
// and no other kind of clipper.
void Register(RectMask2D* m) { engine::ClipperRegistry::Register(m); }
void Unregister(RectMask2D* m) { engine::ClipperRegistry::Unregister(m); }
// Cull belongs to the registry instance. Fetching that instance here lets scripts call it as a
// static function without holding a registry object.
void CullAll() { engine::ClipperRegistry::instance().Cull(); }

// The clip rectangle of the masks in a script table (its array part): rect and validity.
std::tuple<engine::Rect, bool> ClipRect(engine::LuaTable masks) {
  // Lua leaves the traversal order of a table unspecified, so the keys are kept beside the masks
  // for the sort that follows.
  auto entries = masks.Pairs<int, RectMask2D*>();
  // Restores the script's order: keys met as 3, 1, 2 become 1, 2, 3. Keys within a table are
  // unique, so comparing them alone leaves no ties.
  std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<RectMask2D*> list;
  // Null masks are dropped and the rest close up: entries 1 = a, 2 = null, 3 = b give the list a,
  // b.
  for (const auto& [index, mask] : entries)
    if (mask != nullptr) list.push_back(mask);
  // Receives the validity result of the call below, and starts as false so that it is never read
  // uninitialised.
  bool valid = false;
  const engine::Rect r = engine::Clipping::FindCullAndClipWorldRect(list, valid);
  return {r, valid};
}

}  // namespace

void Lua_Mask::reg(lua_State* L) {
  // The properties graphic and rectTransform are given a getter alone, so no setter is bound for
  // them; showMaskGraphic has both.
  engine::LuaClass<Mask>(L, "Mask")
      .Base<engine::UIBehaviour>()
      .Method<&Mask::MaskEnabled>("MaskEnabled")
      .Method<&Mask::IsRaycastLocationValid>("IsRaycastLocationValid")
      .Property<&Mask::showMaskGraphic, &Mask::set_showMaskGraphic>("showMaskGraphic")
      .Property<&Mask::graphic>("graphic")
      .Property<&Mask::rectTransform>("rectTransform");
}

void Lua_MaskUtilities::reg(lua_State* L) {
  engine::LuaClass<MaskUtilities>(L, "MaskUtilities")
      .Static<&MaskUtilities::Notify2DMaskStateChanged>("Notify2DMaskStateChanged")
      .Static<&MaskUtilities::NotifyStencilStateChanged>("NotifyStencilStateChanged")
      .Static<&MaskUtilities::FindRootSortOverrideCanvas>("FindRootSortOverrideCanvas")
      .Static<&MaskUtilities::GetStencilDepth>("GetStencilDepth")
      .Static<&MaskUtilities::IsDescendantOrSelf>("IsDescendantOrSelf")
      .Static<&MaskForClippable>("GetRectMaskForClippable");
}

void Lua_RectMask2D::reg(lua_State* L) {
  engine::LuaClass<RectMask2D>(L, "RectMask2D")
      .Base<engine::UIBehaviour>()
      .Method<&AddClippable>("AddClippable")
      .Method<&RemoveClippable>("RemoveClippable")
      .Method<&RectMask2D::PerformClipping>("PerformClipping")
      .Method<&RectMask2D::IsRaycastLocationValid>("IsRaycastLocationValid")
      .Property<&RectMask2D::padding, &RectMask2D::set_padding>("padding")
      .Property<&RectMask2D::softness, &RectMask2D::set_softness>("softness")
      .Property<&RectMask2D::canvasRect>("canvasRect")
      .Property<&RectMask2D::rectTransform>("rectTransform");
}

void Lua_Clipping::reg(lua_State* L) {
  // Bound to ClipRect because the host function takes a vector and a flag to fill, while scripts
  // pass one table and get two results.
  engine::LuaClass<engine::Clipping>(L, "Clipping").Static<&ClipRect>("FindCullAndClipWorldRect");
}

void Lua_ClipperRegistry::reg(lua_State* L) {
  engine::LuaClass<engine::ClipperRegistry>(L, "ClipperRegistry")
      .Static<&Register>("Register")
      .Static<&Unregister>("Unregister")
      .Static<&CullAll>("Cull");
}

}  // namespace qv
