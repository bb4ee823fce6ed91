// EventList for scripts: the parameterless designer events of components, by reference.
#include <stdexcept>

#include "engine/luart/lua_class.h"
#include "lua/bindings/delegation/lua_delegation.h"
#include "lua/bindings/services/lua_event_list.h"
#include "lua/bindings/services/services_bindings.h"

namespace qv {

namespace {

// Forwards script calls to an event list that lives inside a component. A script may keep its
// reference longer than the component exists, so the functions below go through this check on each
// call. The raw event pointer is followed only after owner has proved to be alive.
EventList& Live(LuaEventListRef& self) {
  if (!self.owner) throw std::runtime_error("the object of this event was destroyed");
  return *self.event;
}

void AddListener(LuaEventListRef& self, const Action& listener) { Live(self).AddListener(listener); }
void RemoveAllListeners(LuaEventListRef& self) { Live(self).RemoveAllListeners(); }
void Invoke(LuaEventListRef& self) { Live(self).Invoke(); }
int GetPersistentEventCount(LuaEventListRef& self) { return Live(self).GetPersistentEventCount(); }

}  // namespace

void Lua_EventList::reg(lua_State* L) {
  // Scripts hold the reference type, not the list itself, under the list's name.
  engine::LuaClass<LuaEventListRef>(L, "EventList")
      .Method<&AddListener>("AddListener")
      .Method<&RemoveAllListeners>("RemoveAllListeners")
      .Method<&Invoke>("Invoke")
      .Method<&GetPersistentEventCount>("GetPersistentEventCount");
}

}  // namespace qv
