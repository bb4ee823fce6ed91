// Graphic, MaskableGraphic (with its cull-state event), Shadow and Outline. Materials, textures
// and meshes stay on the host side: scripts colour, dirty, fade and test graphics.
#include "engine/luart/lua_class.h"
#include "engine/luart/lua_ref.h"
#include "engine/luart/script_error.h"
#include "engine/ui/graphics/graphic.h"
#include "engine/ui/graphics/shadow.h"
#include "engine/ui/masks/maskable_graphic.h"
#include "lua/bindings/engine_ui/engine_ui_bindings.h"

namespace qv {

namespace {

using engine::CullStateChangedEvent;
using engine::Graphic;
using engine::MaskableGraphic;
using engine::Shadow;

// Returned by value, so changing a component of what a script has read leaves the graphic as it
// was. The whole vector has to be assigned.
engine::Vector4 Padding(const Graphic& g) { return g.raycastPadding; }
void SetPadding(Graphic& g, engine::Vector4 p) { g.raycastPadding = p; }
// The form without useRGB, which is left to the engine's own call. Lua_Graphic registers it
// together with FadeColorChannels under one name, so scripts may give four arguments or five.
void FadeColor(Graphic& g, engine::Color c, float duration, bool ignoreTimeScale, bool useAlpha) {
  g.CrossFadeColor(c, duration, ignoreTimeScale, useAlpha);
}
void FadeColorChannels(Graphic& g, engine::Color c, float duration, bool ignoreTimeScale, bool useAlpha, bool useRGB) {
  g.CrossFadeColor(c, duration, ignoreTimeScale, useAlpha, useRGB);
}

// The event as scripts hold it: a handle on the graphic's event (a destroyed graphic's event
// is a script error to use).
struct CullEventHandle {
  // The handle refers to the graphic and not to its event, because the event belongs to the
  // graphic and goes away with it. A script may hold the handle for longer than the graphic
  // exists.
  engine::Ref<MaskableGraphic> owner;
  // The functions below reach the event through here each time and keep no reference between
  // calls, so the owner is tested on every use.
  CullStateChangedEvent& event() const {
    if (!owner) throw engine::LuaScriptError("attempt to use the event of a destroyed graphic");
    return owner->onCullStateChanged();
  }
};

// Each read of onCullStateChanged makes a new handle, but handles of one graphic lead to the same
// event: an id from one can be removed through another. Listeners live in the event, so dropping
// the handle does not remove them.
CullEventHandle CullEvent(MaskableGraphic& g) { return {&g}; }

// Script listeners: the function is called with the new state (true: culled). Returns the id
// RemoveListener takes.
int AddListener(CullEventHandle& h, engine::LuaFunction listener) {
  // The function is captured by value, so the listener holds its own LuaFunction after this call
  // returns.
  return h.event().AddListener([listener](bool culled) { listener.Call(culled); });
}
// Works by the id from AddListener and not by the function, so a script that wants to unsubscribe
// has to keep the id.
void RemoveListener(CullEventHandle& h, int id) { h.event().RemoveListener(id); }
// Acts on the graphic's event itself, so it is not limited to listeners added through this handle.
void RemoveAllListeners(CullEventHandle& h) { h.event().RemoveAllListeners(); }
// Only calls the listeners with the given state; the graphic itself is not culled or shown by it.
void Invoke(CullEventHandle& h, bool culled) { h.event().Invoke(culled); }
int ListenerCount(CullEventHandle& h) { return h.event().listenerCount(); }

}  // namespace

void Lua_Graphic::reg(lua_State* L) {
  // Properties given one accessor, here canvas and rectTransform, are read-only to scripts.
  engine::LuaClass<Graphic>(L, "Graphic")
      .Base<engine::UIBehaviour>()
      .Method<&Graphic::SetAllDirty>("SetAllDirty")
      .Method<&Graphic::SetLayoutDirty>("SetLayoutDirty")
      .Method<&Graphic::SetVerticesDirty>("SetVerticesDirty")
      .Method<&Graphic::SetMaterialDirty>("SetMaterialDirty")
      .Method<&Graphic::SetNativeSize>("SetNativeSize")
      .Method<&Graphic::Raycast>("Raycast")
      .Method<&Graphic::GetPixelAdjustedRect>("GetPixelAdjustedRect")
      .Method<&Graphic::PixelAdjustPoint>("PixelAdjustPoint")
      .Method<&FadeColor, &FadeColorChannels>("CrossFadeColor")
      .Method<&Graphic::CrossFadeAlpha>("CrossFadeAlpha")
      .Property<&Graphic::color, &Graphic::set_color>("color")
      .Property<&Graphic::raycastTarget, &Graphic::set_raycastTarget>("raycastTarget")
      .Property<&Padding, &SetPadding>("raycastPadding")
      .Property<&Graphic::canvas>("canvas")
      .Property<&Graphic::rectTransform>("rectTransform");
}

void Lua_MaskableGraphic::reg(lua_State* L) {
  engine::LuaClass<MaskableGraphic>(L, "MaskableGraphic")
      .Base<Graphic>()
      .Method<&MaskableGraphic::RecalculateClipping>("RecalculateClipping")
      .Method<&MaskableGraphic::RecalculateMasking>("RecalculateMasking")
      .Method<&MaskableGraphic::Cull>("Cull")
      .Method<&MaskableGraphic::SetClipRect>("SetClipRect")
      .Property<&MaskableGraphic::maskable, &MaskableGraphic::set_maskable>("maskable")
      .Property<&MaskableGraphic::isMaskingGraphic, &MaskableGraphic::set_isMaskingGraphic>("isMaskingGraphic")
      .Property<&CullEvent>("onCullStateChanged");
}

// Registers the handle type, which is what the onCullStateChanged property returns. The methods
// are free functions taking the handle first, so the owner test in event() applies to each of
// them.
void Lua_MaskableGraphic_CullStateChangedEvent::reg(lua_State* L) {
  engine::LuaClass<CullEventHandle>(L, "MaskableGraphic.CullStateChangedEvent")
      .Method<&AddListener>("AddListener")
      .Method<&RemoveListener>("RemoveListener")
      .Method<&RemoveAllListeners>("RemoveAllListeners")
      .Method<&Invoke>("Invoke")
      .Property<&ListenerCount>("listenerCount");
}

void Lua_Shadow::reg(lua_State* L) {
  engine::LuaClass<Shadow>(L, "Shadow")
      .Base<engine::UIBehaviour>()
      .Property<&Shadow::effectColor, &Shadow::set_effectColor>("effectColor")
      .Property<&Shadow::effectDistance, &Shadow::set_effectDistance>("effectDistance")
      .Property<&Shadow::useGraphicAlpha, &Shadow::set_useGraphicAlpha>("useGraphicAlpha");
}

// Adds no members of its own; effectColor, effectDistance and useGraphicAlpha come from Shadow,
// which therefore has to be registered before it.
void Lua_Outline::reg(lua_State* L) { engine::LuaClass<engine::Outline>(L, "Outline").Base<Shadow>(); }

}  // namespace qv
