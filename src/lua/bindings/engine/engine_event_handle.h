// Engine events as scripts hold them: a handle on an event of a live object (the owner). Using
// the event of a destroyed owner is a script error. Listeners are script functions, keyed by
// the function: adding the same function twice adds it twice, removing it removes every copy.
// Main thread only.
#pragma once

#include "engine/core/engine_event.h"
#include "engine/core/object.h"
#include "engine/luart/lua_ref.h"
#include "engine/luart/script_error.h"

namespace qv {

struct EngineEventHandle {
  engine::Ref<engine::Object> owner;
  engine::EngineEventBase* event = nullptr;

  engine::EngineEventBase& base() const {
    if (!owner || event == nullptr) throw engine::LuaScriptError("attempt to use the event of a destroyed object");
    return *event;
  }
};

// The handle of an event that carries `A...` (none or one argument).
template <class... A>
struct TypedEventHandle : EngineEventHandle {
  engine::EngineEvent<A...>& typed() const { return static_cast<engine::EngineEvent<A...>&>(base()); }
};

template <class Handle, class Event>
Handle HandleOf(engine::Object& owner, Event& event) {
  Handle h;
  h.owner = &owner;
  h.event = &event;
  return h;
}

// The script-side members of a handle of type Handle (a TypedEventHandle<A...>): scripts call
// them on that type exactly, so each bound event type gets its own.
template <class Handle, class... A>
void AddScriptListener(Handle& h, engine::LuaFunction f) {
  if (!f.valid()) throw engine::LuaScriptError("AddListener needs a function");
  h.typed().AddListener([f](A... args) { f.Call(args...); }, f.identity());
}
template <class Handle, class... A>
void RemoveScriptListener(Handle& h, engine::LuaFunction f) {
  h.typed().RemoveListener(f.identity());
}
template <class Handle, class... A>
void InvokeEvent(Handle& h, A... args) {
  h.typed().Invoke(args...);
}

}  // namespace qv
