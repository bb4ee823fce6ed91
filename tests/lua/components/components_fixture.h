// A fresh engine whose Lua host has an environment with the script components' bindings, test
// bindings for the engine's collision records, colliders and waits (asynchronous operations and
// bundle requests among them), and a script helper
// Recorder() that makes a table logging each event it receives into the global list "events".
#pragma once

#include <optional>
#include <string>

#include "engine/luart/lua_environment.h"
#include "lua/lua_manager.h"
#include "support/engine_test.h"

namespace luacomponents {

class LuaComponentsTest : public qvtest::EngineTest {
 protected:
  LuaComponentsTest();
  ~LuaComponentsTest() override;

  // Setup, frames until the environment is ready, then the helper scripts.
  void StartHost();
  // Runs Lua source in the host's environment; false on a script error.
  bool RunLua(const std::string& code);
  // A global of the host's state read as text.
  std::optional<std::string> GlobalText(const std::string& name);
  // The recorded events joined by ",".
  std::string Events();
  // Sets a global of the host's state.
  template <class T>
  void SetGlobal(const std::string& name, const T& value) {
    engine::LuaEnvironment::Of(qv::LuaManager::L())->Globals().Set(name, value);
  }
};

}  // namespace luacomponents
