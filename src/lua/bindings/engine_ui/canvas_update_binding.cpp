// UIBehaviour, CanvasUpdate, CanvasUpdateRegistry and GraphicRegistry: the behaviour base of the
// canvas UI and the once-a-frame rebuild. Scripts queue graphics for a rebuild and ask which
// pass runs; the registries' element lists are the host's.
#include "engine/luart/lua_class.h"
#include "engine/ui/canvas/canvas_update_registry.h"
#include "engine/ui/graphics/graphic.h"
#include "engine/ui/graphics/graphic_registry.h"
#include "lua/bindings/engine/lua_object_list.h"
#include "lua/bindings/engine_ui/engine_ui_bindings.h"

namespace qv {

namespace {

using engine::CanvasUpdate;
using engine::CanvasUpdateRegistry;
using engine::Graphic;
using engine::GraphicRegistry;

// These wrappers fix the element type to Graphic, so that is the one kind of canvas element a
// script can queue. The registry's boolean answer is passed back unchanged.
bool QueueLayout(Graphic* g) { return CanvasUpdateRegistry::RegisterCanvasElementForLayoutRebuild(g); }
bool QueueGraphic(Graphic* g) { return CanvasUpdateRegistry::RegisterCanvasElementForGraphicRebuild(g); }
bool TryQueueLayout(Graphic* g) { return CanvasUpdateRegistry::TryRegisterCanvasElementForLayoutRebuild(g); }
bool TryQueueGraphic(Graphic* g) { return CanvasUpdateRegistry::TryRegisterCanvasElementForGraphicRebuild(g); }
// Layout and graphic rebuilds are queued by separate calls, but removal is a single call that
// names no pass.
void Unqueue(Graphic* g) { CanvasUpdateRegistry::UnRegisterCanvasElementForRebuild(g); }

// The registry's result is wrapped in a LuaObjectList, the form in which these bindings give
// scripts a sequence of engine objects.
LuaObjectList<Graphic> GraphicsOf(engine::Canvas* c) { return {GraphicRegistry::GetGraphicsForCanvas(c)}; }
LuaObjectList<Graphic> RaycastablesOf(engine::Canvas* c) {
  return {GraphicRegistry::GetRaycastableGraphicsForCanvas(c)};
}

}  // namespace

// CanvasGroup, Selectable, ToggleGroup and ScrollRect name this class as their base, so IsActive
// and IsDestroyed are bound once here and not again on each of them.
void Lua_UIBehaviour::reg(lua_State* L) {
  engine::LuaClass<engine::UIBehaviour>(L, "UIBehaviour")
      .Base<engine::Behaviour>()
      .Method<&engine::UIBehaviour::IsActive>("IsActive")
      .Method<&engine::UIBehaviour::IsDestroyed>("IsDestroyed");
}

// The values are written as literals, so they must be kept in step with the engine's enumeration
// by hand. MaxUpdateValue is one past the last pass: the passes run from 0 to 4, and ScrollRect's
// Rebuild takes LatePreRender, 4, as its limit.
void Lua_CanvasUpdate::reg(lua_State* L) {
  engine::LuaClass<CanvasUpdate>(L, "CanvasUpdate")
      .Constant("Prelayout", 0)
      .Constant("Layout", 1)
      .Constant("PostLayout", 2)
      .Constant("PreRender", 3)
      .Constant("LatePreRender", 4)
      .Constant("MaxUpdateValue", 5);
}

// The two IsRebuilding queries take no element, so they are bound directly, while the calls that
// take one go through the Graphic wrappers.
void Lua_CanvasUpdateRegistry::reg(lua_State* L) {
  engine::LuaClass<CanvasUpdateRegistry>(L, "CanvasUpdateRegistry")
      .Static<&QueueLayout>("RegisterCanvasElementForLayoutRebuild")
      .Static<&QueueGraphic>("RegisterCanvasElementForGraphicRebuild")
      .Static<&TryQueueLayout>("TryRegisterCanvasElementForLayoutRebuild")
      .Static<&TryQueueGraphic>("TryRegisterCanvasElementForGraphicRebuild")
      .Static<&Unqueue>("UnRegisterCanvasElementForRebuild")
      .Static<&CanvasUpdateRegistry::IsRebuildingLayout>("IsRebuildingLayout")
      .Static<&CanvasUpdateRegistry::IsRebuildingGraphics>("IsRebuildingGraphics");
}

// Registering and unregistering go straight to the engine's functions; just the two getters need
// wrappers, to turn their results into script lists.
void Lua_GraphicRegistry::reg(lua_State* L) {
  engine::LuaClass<GraphicRegistry>(L, "GraphicRegistry")
      .Static<&GraphicRegistry::RegisterGraphicForCanvas>("RegisterGraphicForCanvas")
      .Static<&GraphicRegistry::UnregisterGraphicForCanvas>("UnregisterGraphicForCanvas")
      .Static<&GraphicRegistry::RegisterRaycastGraphicForCanvas>("RegisterRaycastGraphicForCanvas")
      .Static<&GraphicRegistry::UnregisterRaycastGraphicForCanvas>("UnregisterRaycastGraphicForCanvas")
      .Static<&GraphicsOf>("GetGraphicsForCanvas")
      .Static<&RaycastablesOf>("GetRaycastableGraphicsForCanvas");
}

}  // namespace qv
