#include "lua/components/lua_behaviour.h"

#include <string>

#include "engine/core/gameobject.h"
#include "engine/luart/lua_api.h"
#include "engine/luart/lua_protected.h"
#include "services/logging/qv_debug.h"

namespace qv {

namespace {
// table[key] with metamethods, run in protected mode: an __index that raises must not unwind
// the C++ frames of the event.
int IndexField(lua_State* L) {
  lua_gettable(L, 1);
  return 1;
}

// Bounds the walk along __index tables as Lua's own indexing does.
constexpr int kMaxIndexChain = 2000;

// Replaces the table at the top of the stack by its field `key` (at `keyIndex`) read as
// lua_gettable reads it. Chains of __index tables - an instance and its classes - are walked
// with raw reads, which cannot raise; where __index is a function or another value, Lua's own
// indexing takes over in protected mode (an error is logged and reads as nil).
void IndexWithMetatables(lua_State* L, int keyIndex, const char* key) {
  for (int depth = 0; depth < kMaxIndexChain; ++depth) {
    lua_pushvalue(L, keyIndex);
    if (lua_rawget(L, -2) != LUA_TNIL || !lua_getmetatable(L, -2)) {
      lua_remove(L, -2);  // the table gives way to its raw value
      return;
    }
    lua_pushliteral(L, "__index");
    const int index = lua_rawget(L, -2);  // table, nil, metatable, __index
    if (index != LUA_TTABLE) {
      lua_pop(L, 3);
      if (index == LUA_TNIL) {
        lua_pop(L, 1);
        lua_pushnil(L);
        return;
      }
      break;
    }
    lua_replace(L, -4);  // the __index table takes the table's place
    lua_pop(L, 2);
  }
  lua_pushcfunction(L, &IndexField);
  lua_insert(L, -2);
  lua_pushvalue(L, keyIndex);
  if (lua_pcall(L, 2, 1, 0) != LUA_OK) {
    const char* error = lua_type(L, -1) == LUA_TSTRING ? lua_tostring(L, -1) : "(no error text)";
    QVDebug::LogError("LuaBehaviour: looking up " + std::string(key) + " failed: " + error);
    lua_pop(L, 1);
    lua_pushnil(L);
  }
}

}  // namespace

bool LuaBehaviour::PushMethod(lua_State* L, const char* funcName) const {
  lua_pushstring(L, funcName);
  const int key = lua_gettop(L);
  _luaTable.Push(L);
  lua_pushvalue(L, -1);
  IndexWithMetatables(L, key, funcName);  // name, table, field
  if (!lua_isfunction(L, -1)) return false;
  lua_replace(L, key);  // function, table
  return true;
}

engine::LuaFunction LuaBehaviour::FindFunction(const char* funcName) const {
  lua_State* L = LuaManager::ReadyState();
  if (L == nullptr || !_luaTable) return {};
  // In protected mode: running out of memory must not unwind the C++ frames of the caller.
  engine::LuaFunction function;
  std::string error;
  const bool looked = engine::LuaProtected(
      L,
      [&](lua_State* L) {
        if (PushMethod(L, funcName)) function = engine::LuaFunction::At(L, -2);
        return 0;
      },
      error);
  if (!looked) QVDebug::LogError("LuaBehaviour: looking up " + std::string(funcName) + " failed: " + error);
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
