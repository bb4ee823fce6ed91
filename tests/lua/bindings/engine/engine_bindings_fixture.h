// A fresh engine with a ready Lua environment that has the engine's binding list registered.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/luart/lua_environment.h"
#include "lua/bindings/bind_lists.h"
#include "support/engine_test.h"

namespace enginebindings {

class EngineBindingsTest : public qvtest::EngineTest {
 protected:
  // An environment with the given binding lists' types (the engine core list by default).
  explicit EngineBindingsTest(const qv::BindList& registrars = qv::BindEngine::GetBindList());
  ~EngineBindingsTest() override;

  // Runs a chunk; false on a script error. (The runtime checks the stack of every bound call in
  // test builds.)
  bool Run(const std::string& code);
  // The value of `expression` through tostring, or "<error>".
  std::string Eval(const std::string& expression);
  // The text of the script error that `code` raises; empty when it raises none.
  std::string ErrorOf(const std::string& code);
  lua_State* L() { return env_->L(); }
  engine::LuaTable Globals() { return env_->Globals(); }

  std::vector<std::string> reportedErrors_;
  std::unique_ptr<engine::LuaEnvironment> env_;
};

}  // namespace enginebindings
