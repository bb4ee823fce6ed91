// UIEvent: fire-once custom events answered by a script function (set by SetCustomEvent or the
// write-only field _customEvent).
#include "engine/luart/lua_class.h"
#include "lua/bindings/delegation/lua_delegation.h"
#include "lua/bindings/ui/ui_bindings.h"
#include "ui/framework/ui_event.h"

namespace qv {

namespace {

void ResetAll(UIEvent& self) { self.ResetCustomEvent(); }

}  // namespace

void Lua_UIEvent::reg(lua_State* L) {
  engine::LuaClass<UIEvent>(L, "UIEvent")
      .Base<engine::Behaviour>()
      .Method<&UIEvent::SetCustomEvent>("SetCustomEvent")
      .Method<&UIEvent::FireCustomEvent>("FireCustomEvent")
      .Method<&ResetAll, &UIEvent::ResetCustomEvent>("ResetCustomEvent")
      .Property<nullptr, &LuaCallbackSetter<&UIEvent::_customEvent>>("_customEvent");
}

}  // namespace qv
