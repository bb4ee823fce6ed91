// EngineEventBase and EngineEvent: the events components expose (engine_event_handle.h). The
// base reaches the designer's persistent calls and drops the run-time listeners; the form
// without arguments adds, removes and invokes.
#include <string>

#include "engine/core/component.h"
#include "engine/luart/lua_class.h"
#include "lua/bindings/engine/engine_bindings.h"
#include "lua/bindings/engine/engine_event_handle.h"

namespace qv {

namespace {

int PersistentCount(EngineEventHandle& h) { return h.base().GetPersistentEventCount(); }
std::string PersistentMethod(EngineEventHandle& h, int index) { return h.base().GetPersistentMethodName(index); }
engine::Component* PersistentTarget(EngineEventHandle& h, int index) { return h.base().GetPersistentTarget(index); }
void RemoveAll(EngineEventHandle& h) { h.base().RemoveAllListeners(); }
int ListenerCount(EngineEventHandle& h) { return h.base().runtimeListenerCount(); }

}  // namespace

void Lua_EngineEventBase::reg(lua_State* L) {
  engine::LuaClass<EngineEventHandle>(L, "EngineEventBase")
      .Method<&PersistentCount>("GetPersistentEventCount")
      .Method<&PersistentMethod>("GetPersistentMethodName")
      .Method<&PersistentTarget>("GetPersistentTarget")
      .Method<&RemoveAll>("RemoveAllListeners")
      .Property<&ListenerCount>("listenerCount");
}

void Lua_EngineEvent::reg(lua_State* L) {
  using Handle = TypedEventHandle<>;
  engine::LuaClass<Handle>(L, "EngineEvent")
      .Base<EngineEventHandle>()
      .Method<&AddScriptListener<Handle>>("AddListener")
      .Method<&RemoveScriptListener<Handle>>("RemoveListener")
      .Method<&InvokeEvent<Handle>>("Invoke");
}

}  // namespace qv
