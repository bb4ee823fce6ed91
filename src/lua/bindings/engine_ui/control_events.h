// The controls' engine events as scripts reach them: a typed handle on the event of a live
// control, and the registration of an event type with an argument.
#pragma once

#include "engine/luart/lua_class.h"
#include "lua/bindings/engine/engine_event_handle.h"

namespace qv {

// The handle of the event that `Accessor` gives of `owner`.
template <class Handle, class Owner, class Event, Event& (Owner::*Accessor)()>
Handle EventOf(Owner& owner) {
  return HandleOf<Handle>(owner, (owner.*Accessor)());
}

// An event with an argument: its own typed members (the base's are reached through
// EngineEventBase; the engine's event of that argument is no script type).
template <class Handle, class... A>
void RegisterControlEvent(lua_State* L, const char* scriptName) {
  engine::LuaClass<Handle>(L, scriptName)
      .template Base<EngineEventHandle>()
      .template Method<&AddScriptListener<Handle, A...>>("AddListener")
      .template Method<&RemoveScriptListener<Handle, A...>>("RemoveListener")
      .template Method<&InvokeEvent<Handle, A...>>("Invoke");
}

}  // namespace qv
