// A ready Lua environment on a fresh engine, with an in-memory script loader and a recorder of
// the errors the error handler receives.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/luart/lua_environment.h"
#include "support/engine_test.h"

namespace luatest {

// Runs a chunk of source in protected mode on `env`; false on a script error (a chunk that does
// not compile is also a test failure).
bool RunChunk(engine::LuaEnvironment& env, const std::string& code);
// Runs `expression` on `env` and reads its value as text; "<error>" on a script error.
std::string EvalExpression(engine::LuaEnvironment& env, const std::string& expression);

// One case of a table driven from Lua: a script to run, then an expression and its expected text.
struct ScriptRow {
  const char* script;
  const char* check;
  const char* expected;
};
// Runs each row's script, then compares its check; a failing script ends the table.
void RunScriptTable(engine::LuaEnvironment& env, const std::vector<ScriptRow>& rows);

class LuaTest : public qvtest::EngineTest {
 protected:
  LuaTest();
  ~LuaTest() override;

  // Creates the environment and runs frames until it is ready.
  void Start(engine::LuaEnvironmentOptions options = {});
  // Runs a chunk of source in protected mode; false on a script error. (Test builds check the
  // stack of every bound call the chunk makes: the runtime's stack check.)
  bool Run(const std::string& code);
  // Runs `expression` and reads its value as text ("return " is prepended).
  std::string Eval(const std::string& expression);
  lua_State* L() { return env->L(); }

  std::map<std::string, std::string> files;  // the loader's files by name
  std::vector<std::string> loaderCalls;      // names the loader was asked for
  std::vector<std::string> reportedErrors;   // what the error handler received
  std::unique_ptr<engine::LuaEnvironment> env;
};

}  // namespace luatest
