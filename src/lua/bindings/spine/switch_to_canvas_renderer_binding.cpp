// SwitchToCanvasRenderer for scripts: modifiers are script functions taking and returning a
// material; unregistering without any registered fails the call with the component's message.
#include "anim/spine/switch_to_canvas_renderer.h"
#include "engine/luart/lua_class.h"
#include "lua/bindings/delegation/lua_delegation.h"
#include "lua/bindings/spine/spine_bindings.h"

namespace qv {

void Lua_SwitchToCanvasRenderer::reg(lua_State* L) {
  engine::LuaClass<SwitchToCanvasRenderer>(L, "SwitchToCanvasRenderer")
      .Base<engine::Behaviour>()
      .Method<&SwitchToCanvasRenderer::SetMaterialsDirty>("SetMaterialsDirty")
      .Method<&SwitchToCanvasRenderer::RegisterMaterialModifier>("RegisterMaterialModifier")
      .Method<&SwitchToCanvasRenderer::UnregisterMaterialModifier>("UnregisterMaterialModifier")
      .Static<&SwitchToCanvasRenderer::Make>("Make");
}

}  // namespace qv
