// Runs test code in the Lua host's environment, for the suites built on the host.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/luart/lua_api.h"
#include "engine/luart/lua_environment.h"
#include "lua/lua_manager.h"

namespace qvtest {

// Runs Lua source in the host's environment; false on a script error (and a test failure when
// the code does not compile). Test builds check the stack of every bound call the code makes
// (the runtime's stack check), so a binding that leaves stray values stops the test.
inline bool RunHostLua(const std::string& code) {
  lua_State* L = qv::LuaManager::L();
  if (L == nullptr) return false;
  if (luaL_loadbuffer(L, code.data(), code.size(), "=test") != LUA_OK) {
    ADD_FAILURE() << lua_tostring(L, -1);
    lua_pop(L, 1);
    return false;
  }
  return engine::LuaEnvironment::Of(L)->Call(0, 0);
}

// A global of the host's state read as text (nil and non-texts give none).
inline std::optional<std::string> HostGlobalText(const std::string& name) {
  lua_State* L = qv::LuaManager::L();
  if (L == nullptr) return std::nullopt;
  return engine::LuaEnvironment::Of(L)->Globals().Get<std::string>(name);
}

// The expression's value as text ("<error>" when it raises).
inline std::string HostEval(const std::string& expression) {
  if (!RunHostLua("__eval = tostring(" + expression + ")")) return "<error>";
  return HostGlobalText("__eval").value_or("<none>");
}

// The text of the script error that `code` raises; empty when it raises none.
inline std::string HostErrorOf(const std::string& code) {
  if (!RunHostLua("local ok, e = pcall(function()\n" + code + "\nend)\n__err = ok and '' or tostring(e)"))
    return "<not run>";
  return HostGlobalText("__err").value_or("<none>");
}

}  // namespace qvtest
