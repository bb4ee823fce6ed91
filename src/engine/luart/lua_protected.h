// Lua work done from C++ frames that own objects. A Lua call that allocates (a push of a string
// or userdata, a new table or reference, a table that grows) can raise "not enough memory", and
// a raise is a longjmp: through a frame with live C++ objects it skips their destructors, and
// outside every protected call it ends the process through Lua's panic handler. Such work runs
// in protected mode instead, so that a raise comes back as a value and the C++ frames unwind
// normally. Main thread only, like the state.
#pragma once

#include <exception>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/luart/lua_api.h"
#include "engine/luart/script_error.h"

namespace engine {

namespace lua_detail {

struct ProtectedWork {
  void* work;
  std::exception_ptr thrown;
};

// Runs the work in a Lua frame of its own. A C++ exception is kept for the caller (it must not
// cross the Lua frames above); a Lua raise leaves this frame, which owns nothing.
template <class Work>
int RunProtectedWork(lua_State* L) {
  auto* call = static_cast<ProtectedWork*>(lua_touserdata(L, 1));
  lua_remove(L, 1);
  try {
    return (*static_cast<Work*>(call->work))(L);
  } catch (...) {
    call->thrown = std::current_exception();
    return 0;
  }
}

// Copies Lua's message at the top into `error` (when given).
void TakeRaisedMessage(lua_State* L, std::string* error);

// Runs `work(L) -> result count` in protected mode on the top `args` values, which it finds at
// 1..args of its own frame. On success the `results` values it answers (LUA_MULTRET: all of
// them) replace the arguments. When the work raises (in practice: the state ran out of memory)
// the arguments are gone, `error` gets Lua's message and the call gives false. A C++ exception
// from the work is rethrown once the stack is back at its base.
// The work must not own objects with destructors at a point where it may raise.
template <class Work>
bool RunProtected(lua_State* L, Work&& work, int args = 0, int results = 0, std::string* error = nullptr) {
  using W = std::remove_cvref_t<Work>;
  const int base = lua_gettop(L) - args;
  ProtectedWork call{const_cast<void*>(static_cast<const void*>(&work)), nullptr};
  if (lua_checkstack(L, 2) == 0) {
    lua_settop(L, base);
    if (error != nullptr) *error = "not enough memory";
    return false;
  }
  lua_pushcfunction(L, &RunProtectedWork<W>);
  lua_pushlightuserdata(L, &call);
  lua_rotate(L, base + 1, 2);
  if (lua_pcall(L, args + 1, results, 0) != LUA_OK) {
    TakeRaisedMessage(L, error);
    lua_settop(L, base);
    return false;
  }
  if (call.thrown) {
    lua_settop(L, base);
    std::rethrow_exception(call.thrown);
  }
  return true;
}

// RunProtected inside a bound call: a raise becomes LuaMemoryError (a script error of the call).
template <class Work>
void RunProtectedOrThrow(lua_State* L, Work&& work, int args = 0, int results = 0) {
  if (!RunProtected(L, std::forward<Work>(work), args, results)) throw LuaMemoryError();
}

}  // namespace lua_detail

// Stack work of host code outside any bound call (engine events, routines, callbacks): runs
// `work` as lua_detail::RunProtected does and gives false, with the reason in `error`, when it
// raised or threw LuaMemoryError; other C++ exceptions pass through.
template <class Work>
bool LuaProtected(lua_State* L, Work&& work, std::string& error, int args = 0, int results = 0) {
  try {
    return lua_detail::RunProtected(L, std::forward<Work>(work), args, results, &error);
  } catch (const LuaMemoryError& e) {
    error = e.what();
    return false;
  }
}

namespace lua_detail {

void LogWorkFailed(const char* what, const std::string& error);

// LuaProtected for the runtime's own host-side work: a failure is logged as "Lua: `what` failed".
template <class Work>
bool ProtectedOrLogged(lua_State* L, Work&& work, const char* what, int args = 0, int results = 0) {
  std::string error;
  if (LuaProtected(L, std::forward<Work>(work), error, args, results)) return true;
  LogWorkFailed(what, error);
  return false;
}

}  // namespace lua_detail

}  // namespace engine
