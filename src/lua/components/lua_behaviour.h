// A scene component bound to one script table: it forwards the engine's events for its object
// to the table's functions of the same names, called in method form (the table first).
//
// Main thread only. The table stays bound until the component is destroyed, another table is
// bound, or an event finds the Lua host without an environment (then it stays unbound).
#pragma once

#include <string_view>

#include "engine/core/component.h"
#include "engine/luart/lua_ref.h"
#include "engine/luart/lua_stack.h"
#include "lua/lua_manager.h"

namespace qv {

class LuaBehaviour : public engine::Behaviour {
 public:
  // The bound table; empty when none is bound.
  engine::LuaTable _luaTable;
  // Set once the component's creation event has run.
  bool _isAwake = false;

  // The failure of a bind without a table, as scripts see it.
  static constexpr std::string_view kNullTableError = "LuaObject is null";

  // Binds `table`, replacing an earlier one without calling it, and catches the table up with
  // the events the component has already seen. A missing table changes nothing and gives false
  // (scripts get the error kNullTableError).
  bool __BindLuaTable(const engine::LuaTable& table);
  // The bound table, or none.
  const engine::LuaTable& luaObject() const { return _luaTable; }

  // Calls the bound table's function `funcName` with the table followed by `args`. Does nothing
  // when no table is bound or the field is no function; forgets the table for good once the
  // Lua host has no environment. A script error is reported by the binding runtime.
  // The call is made from the stack: no reference is taken to the function per event. Names
  // are NUL-terminated texts that outlive the call (Lua finds such texts again by address).
  template <class... A>
  void CallLuaFunction(const char* funcName, const A&... args) {
    lua_State* L = LuaManager::ReadyState();
    if (L == nullptr) {
      _luaTable = {};
      return;
    }
    if (!_luaTable) return;
    // The look-up, the pushes and the call in one protected call: a script error, also one
    // raised while looking the function up (an __index function), or running out of memory
    // anywhere in them, is reported and leaves the event's C++ frames unwinding normally. Lua's
    // own indexing walks the metatables, so that instances reach their class's methods.
    engine::LuaRunReported(L, [&](lua_State* L) {
      _luaTable.Push(L);
      if (lua_getfield(L, -1, funcName) != LUA_TFUNCTION) return 0;
      lua_insert(L, -2);  // function, table
      const int pushed = (0 + ... + engine::LuaPush(L, args));
      lua_call(L, 1 + pushed, 0);
      return 0;
    });
  }

  // The bound table's function `funcName`, found as scripts find it (through metatables, so
  // that instances reach their class's methods); empty when it is no function.
  engine::LuaFunction FindFunction(const char* funcName) const;

 public:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnBecameVisible() override;
  void OnBecameInvisible() override;
  void OnCollisionEnter(const engine::Collision& collision) override;
  void OnCollisionExit(const engine::Collision& collision) override;
  void OnCollisionEnter2D(const engine::Collision2D& collision) override;
  void OnCollisionExit2D(const engine::Collision2D& collision) override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;
  void OnTriggerExit2D(engine::Collider2D& other) override;
  void OnApplicationPause(bool pause) override;
};

}  // namespace qv
