/*
 * Starts a Lua environment with the given registrars for each test, and offers helpers that run a
 * chunk, read an expression as text or return the error text of failing code. Results pass through
 * Lua globals.
 */
#include "engine_bindings_fixture.h"

namespace enginebindings {

EngineBindingsTest::EngineBindingsTest(const qv::BindList& registrars) {
  engine::LuaEnvironment::SetErrorHandler([this](const std::string& message) { reportedErrors_.push_back(message); });
  env_ = std::make_unique<engine::LuaEnvironment>();
  engine::LuaEnvironmentOptions options;
  options.registrars = registrars;
  env_->Init(nullptr, nullptr, std::move(options));
  // Init may not be finished when it returns, so up to ten frames are run before the test gives up
  // waiting.
  for (int i = 0; i < 10 && !env_->inited(); ++i) Frames(1);
  EXPECT_TRUE(env_->inited());
}

EngineBindingsTest::~EngineBindingsTest() { env_.reset(); }

bool EngineBindingsTest::Run(const std::string& code) {
  if (luaL_loadbuffer(L(), code.data(), code.size(), "=test") != LUA_OK) {
    ADD_FAILURE() << lua_tostring(L(), -1);
    lua_pop(L(), 1);
    return false;
  }
  return env_->Call(0, 0);
}

std::string EngineBindingsTest::Eval(const std::string& expression) {
  if (!Run("__eval = tostring(" + expression + ")")) return "<error>";
  return Globals().Get<std::string>("__eval").value_or("<error>");
}

std::string EngineBindingsTest::ErrorOf(const std::string& code) {
  // The line breaks around the code keep a trailing Lua comment in it from swallowing the closing
  // `end`.
  const std::string wrapped = "local ok, e = pcall(function()\n" + code + "\nend)\n__err = ok and '' or tostring(e)";
  if (!Run(wrapped)) return "<not run>";
  return Globals().Get<std::string>("__err").value_or("<none>");
}

}  // namespace enginebindings
