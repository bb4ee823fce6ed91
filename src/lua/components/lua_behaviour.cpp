/*
 * Binds a script table to a component and hands it the engine's events. Nearly every event
 * override is a single CallLuaFunction under its own name, and that call looks the function up
 * anew, so a function replaced in the table takes effect at the next event. Binding replays
 * creation and enabling for a table that arrives late, and destruction calls the script before
 * letting the table go.
 */
#include "lua/components/lua_behaviour.h"

#include <string>

#include "engine/core/gameobject.h"
#include "engine/luart/lua_api.h"
#include "engine/luart/lua_protected.h"
#include "services/logging/qv_debug.h"

namespace qv {

engine::LuaFunction LuaBehaviour::FindFunction(const char* funcName) const {
  lua_State* L = LuaManager::ReadyState();
  // ReadyState gives null rather than creating a host. Unlike CallLuaFunction, this look-up leaves
  // the table bound in that case.
  if (L == nullptr || !_luaTable) return {};
  // In protected mode: an __index function that raises, or running out of memory, must not
  // unwind the C++ frames of the caller.
  engine::LuaFunction function;
  std::string error;
  const bool looked = engine::LuaProtected(
      L,
      [&](lua_State* L) {
        _luaTable.Push(L);
        // The reference is taken while the value is still on the stack, so it outlives the
        // protected call.
        if (lua_getfield(L, -1, funcName) == LUA_TFUNCTION) function = engine::LuaFunction::At(L, -1);
        return 0;
      },
      error);
  if (!looked) QVDebug::LogError("LuaBehaviour: looking up " + std::string(funcName) + " failed: " + error);
  return function;
}

bool LuaBehaviour::__BindLuaTable(const engine::LuaTable& table) {
  if (!table) return false;
  _luaTable = table;
  // LuaScript overrides Awake without setting _isAwake, so for it this test rests on
  // isActiveAndEnabled alone.
  if (isActiveAndEnabled() || _isAwake) {
    CallLuaFunction("Awake");
    CallLuaFunction("OnEnable");
  }
  // A brief activation lets the engine deliver the component's pending creation, enable and
  // disable events to the new table; the object ends inactive as before.
  engine::GameObject* object = gameObject();
  if (object != nullptr && !object->activeSelf()) {
    object->SetActive(true);
    object->SetActive(false);
  }
  return true;
}

void LuaBehaviour::Awake() {
  CallLuaFunction("Awake");
  // Set after the call, so a bind made from inside the script's Awake still finds it false.
  _isAwake = true;
}

void LuaBehaviour::OnEnable() { CallLuaFunction("OnEnable"); }
void LuaBehaviour::OnDisable() { CallLuaFunction("OnDisable"); }

void LuaBehaviour::OnDestroy() {
  CallLuaFunction("OnDestroy");
  // Released last, because OnDestroy needs it. Later events find no table and do nothing.
  _luaTable = {};
}

void LuaBehaviour::OnBecameVisible() { CallLuaFunction("OnBecameVisible"); }
void LuaBehaviour::OnBecameInvisible() { CallLuaFunction("OnBecameInvisible"); }
void LuaBehaviour::OnCollisionEnter(const engine::Collision& collision) {
  CallLuaFunction("OnCollisionEnter", collision);
}
void LuaBehaviour::OnCollisionExit(const engine::Collision& collision) {
  CallLuaFunction("OnCollisionExit", collision);
}
void LuaBehaviour::OnCollisionEnter2D(const engine::Collision2D& collision) {
  CallLuaFunction("OnCollisionEnter2D", collision);
}
void LuaBehaviour::OnCollisionExit2D(const engine::Collision2D& collision) {
  CallLuaFunction("OnCollisionExit2D", collision);
}
void LuaBehaviour::OnTriggerEnter(engine::Collider& other) { CallLuaFunction("OnTriggerEnter", &other); }
void LuaBehaviour::OnTriggerExit(engine::Collider& other) { CallLuaFunction("OnTriggerExit", &other); }
void LuaBehaviour::OnTriggerEnter2D(engine::Collider2D& other) { CallLuaFunction("OnTriggerEnter2D", &other); }
void LuaBehaviour::OnTriggerExit2D(engine::Collider2D& other) { CallLuaFunction("OnTriggerExit2D", &other); }
void LuaBehaviour::OnApplicationPause(bool pause) { CallLuaFunction("OnApplicationPause", pause); }

}  // namespace qv
