/*
 * Connects a test to a Lua environment through two hooks and a few calls that run script. The
 * constructor sets the loader and the error handler before Start() creates the environment, and
 * both hooks record into the fixture's own members. Run and Eval pass on to free functions that
 * work on a given environment.
 */
#include "support/lua_fixture.h"

namespace luatest {

LuaTest::LuaTest() {
  engine::LuaEnvironment::SetLoader([this](std::string& name) -> std::optional<std::string> {
    loaderCalls.push_back(name);
    auto it = files.find(name);
    if (it == files.end()) return std::nullopt;
    // The lookup uses the name as asked; the caller gets it back with "scripts/" in front.
    name = "scripts/" + name;
    return it->second;
  });
  engine::LuaEnvironment::SetErrorHandler([this](const std::string& message) { reportedErrors.push_back(message); });
}

// Ends the environment while the members its hooks write to are still alive.
LuaTest::~LuaTest() { env.reset(); }

void LuaTest::Start(engine::LuaEnvironmentOptions options) {
  env = std::make_unique<engine::LuaEnvironment>();
  env->Init(nullptr, nullptr, std::move(options));
  for (int i = 0; i < 100 && !env->inited(); ++i) Frames(1);
  ASSERT_TRUE(env->inited());
}

bool LuaTest::Run(const std::string& code) { return RunChunk(*env, code); }

std::string LuaTest::Eval(const std::string& expression) { return EvalExpression(*env, expression); }

bool RunChunk(engine::LuaEnvironment& env, const std::string& code) {
  lua_State* L = env.L();
  if (luaL_loadstring(L, code.c_str()) != LUA_OK) {
    ADD_FAILURE() << lua_tostring(L, -1);
    lua_pop(L, 1);
    return false;
  }
  return env.Call(0, 0);
}

std::string EvalExpression(engine::LuaEnvironment& env, const std::string& expression) {
  lua_State* L = env.L();
  const int top = lua_gettop(L);
  std::string code = "return tostring(" + expression + ")";
  // Failing to compile and failing to run come out alike, without a test failure; restoring the
  // height drops whatever was left on the stack.
  if (luaL_loadstring(L, code.c_str()) != LUA_OK || !env.Call(0, 1)) {
    lua_settop(L, top);
    return "<error>";
  }
  size_t n = 0;
  const char* s = lua_tolstring(L, -1, &n);
  // The length keeps embedded zero bytes, and the copy must be made before the stack entry is
  // dropped.
  std::string out(s, n);
  lua_settop(L, top);
  return out;
}

void RunScriptTable(engine::LuaEnvironment& env, const std::vector<ScriptRow>& rows) {
  for (const ScriptRow& row : rows) {
    ASSERT_TRUE(RunChunk(env, row.script)) << row.script;
    EXPECT_EQ(EvalExpression(env, row.check), row.expected) << row.script;
  }
}

}  // namespace luatest
