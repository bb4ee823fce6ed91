#include "lua/components/lua_behaviour.h"

#include "engine/core/gameobject.h"
#include "engine/luart/lua_api.h"
#include "engine/luart/lua_environment.h"

namespace qv {

namespace {

// Runs in the event's protected call with (name, table, args...): looks the name up as scripts
// do and calls the function found with (table, args...). No C++ object lives in this frame, so
// an error raised by an __index function or by the method may pass through it.
int Dispatch(lua_State* L) {
  lua_pushvalue(L, 1);
  if (lua_gettable(L, 2) != LUA_TFUNCTION) return 0;
  lua_replace(L, 1);  // function, table, args...
  lua_call(L, lua_gettop(L) - 1, 0);
  return 0;
}

// table[key] as scripts read it, run in protected mode.
int IndexField(lua_State* L) {
  lua_gettable(L, 1);
  return 1;
}

}  // namespace

void LuaBehaviour::PushDispatch(lua_State* L, const char* funcName) const {
  lua_pushcfunction(L, &engine::LuaEnvironment::MessageHandler);
  lua_pushcfunction(L, &Dispatch);
  lua_pushstring(L, funcName);
  _luaTable.Push(L);
}

engine::LuaFunction LuaBehaviour::FindFunction(const char* funcName) const {
  lua_State* L = LuaManager::ReadyState();
  if (L == nullptr || !_luaTable) return {};
  const int top = lua_gettop(L);
  engine::LuaFunction function;
  lua_pushcfunction(L, &engine::LuaEnvironment::MessageHandler);
  lua_pushcfunction(L, &IndexField);
  _luaTable.Push(L);
  lua_pushstring(L, funcName);
  if (engine::lua_detail::ProtectedCall(L, top + 1, 2, 1) && lua_isfunction(L, -1))
    function = engine::LuaFunction::At(L, -1);
  lua_settop(L, top);
  return function;
}

bool LuaBehaviour::__BindLuaTable(const engine::LuaTable& table) {
  if (!table) return false;
  _luaTable = table;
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
  _isAwake = true;
}

void LuaBehaviour::OnEnable() { CallLuaFunction("OnEnable"); }
void LuaBehaviour::OnDisable() { CallLuaFunction("OnDisable"); }

void LuaBehaviour::OnDestroy() {
  CallLuaFunction("OnDestroy");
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
