/*
 * Exposes the script components to Lua and translates between script values and their C++ calls.
 * Failures that the components report as a plain result, or cannot express at all, become script
 * errors here. A wait given by a script is sorted by its type into the late-update queue or an
 * engine routine.
 */
#include "lua/components/lua_component_bindings.h"

#include <optional>
#include <string>

#include "engine/luart/lua_class.h"
#include "engine/luart/lua_ref.h"
#include "engine/luart/script_error.h"
#include "lua/components/lua_behaviour.h"
#include "lua/components/lua_coroutine.h"
#include "lua/components/wait_for_late_update.h"
#include "lua/lua_manager.h"

namespace qv {

namespace {

// The component answers false for an empty table, and the throw turns that into an error the
// script can see.
void BindLuaTable(LuaBehaviour& self, engine::LuaTable table) {
  if (!self.__BindLuaTable(table)) throw engine::LuaScriptError(std::string(LuaBehaviour::kNullTableError));
}

engine::LuaTable LuaObjectOf(LuaBehaviour& self) { return self.luaObject(); }

// The engine wait a script value stands for: nil is the next frame; the wait classes that the
// engine's bindings register read as themselves. None for anything else.
std::optional<engine::Wait> EngineWaitAt(lua_State* L, int index) {
  // An omitted argument counts like an explicit nil, so both wait for one frame.
  if (lua_isnoneornil(L, index)) return engine::NextFrame{};
  if (engine::LuaType<engine::WaitForSeconds>::Is(L, index)) {
    return engine::LuaType<engine::WaitForSeconds>::Read(L, index);
  }
  if (engine::LuaType<engine::WaitForSecondsRealtime>::Is(L, index)) {
    return engine::LuaType<engine::WaitForSecondsRealtime>::Read(L, index);
  }
  if (engine::LuaType<engine::WaitForEndOfFrame>::Is(L, index)) {
    return engine::LuaType<engine::WaitForEndOfFrame>::Read(L, index);
  }
  return std::nullopt;
}

void ExecuteWhen(LuaCoroutine& self, engine::LuaRef instruction, engine::LuaFunction func, engine::LuaRef param) {
  lua_State* L = LuaManager::L();
  if (L == nullptr) throw engine::LuaScriptError("ExecuteWhen: the Lua host has no environment");
  instruction.Push(L);
  const int index = lua_gettop(L);
  // Tested before the engine waits, because EngineWaitAt does not know this class and would give
  // no value, which ends in the error below.
  const bool lateUpdate = engine::LuaType<WaitForLateUpdate>::Is(L, index);
  std::optional<engine::Wait> wait = lateUpdate ? std::nullopt : EngineWaitAt(L, index);
  // The name is read while the value is still on the stack, as the error message needs it after
  // the pop.
  const std::string typeName = engine::LuaValueTypeName(L, index);
  // Popped before any branch runs, so the stack is level again whether the function queues, starts
  // a routine or throws.
  lua_pop(L, 1);
  if (lateUpdate) {
    self.AddForLateUpdate(func, param);
  } else if (wait) {
    self.ExecuteWhen(*wait, func, param);
  } else {
    throw engine::LuaScriptError("ExecuteWhen: " + typeName + " is no wait instruction");
  }
}

}  // namespace

void RegisterLuaComponentBindings(lua_State* L) {
  engine::LuaClass<LuaBehaviour>(L, "LuaBehaviour")
      .Base<engine::Behaviour>()
      .Method<&BindLuaTable>("__BindLuaTable")
      .Property<&LuaObjectOf>("luaObject");
  // One function covers all waits, since it picks the C++ overload by the value's type at run
  // time.
  engine::LuaClass<LuaCoroutine>(L, "LuaCoroutine").Base<engine::Behaviour>().Method<&ExecuteWhen>("ExecuteWhen");
  engine::LuaClass<WaitForLateUpdate>(L, "WaitForLateUpdate").Constructor<&engine::LuaConstruct<WaitForLateUpdate>>();
}

}  // namespace qv
