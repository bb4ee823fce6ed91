/*
 * Prepares the Lua environment the service tests run in and gives them a way to look at script
 * errors. The constructor lists the registrars of the engine's object types and of the services,
 * starts the environment with them, and only then runs its first script, which defines the global
 * helper str. Test bodies and derived fixtures can therefore use the wrappers and str from the
 * start.
 */
#include "services_fixture.h"

#include "lua/bindings/engine/engine_bindings.h"
#include "lua/bindings/services/services_bindings.h"

namespace servicestest {

ServicesLuaTest::ServicesLuaTest() {
  engine::LuaEnvironmentOptions options;
  options.registrars = {&qv::Lua_Object::reg,
                        &qv::Lua_Component::reg,
                        &qv::Lua_Behaviour::reg,
                        &qv::Lua_GameObject::reg,
                        &qv::Lua_Color::reg,
                        &qv::Lua_AsyncTaskUtil::reg,
                        &qv::Lua_QVRandom::reg,
                        &qv::Lua_GameCompress::reg,
                        &qv::Lua_GameIO::reg,
                        &qv::Lua_GameLocalDB::reg,
                        &qv::Lua_GameLogger::reg,
                        &qv::Lua_GamePerf::reg,
                        &qv::Lua_GameQueueTask::reg,
                        &qv::Lua_GameSecurity::reg,
                        &qv::Lua_UTimer::reg,
                        &qv::Lua_UTimer_UTimerTask::reg,
                        &qv::Lua_CUtils::reg,
                        &qv::Lua_PersistObjects::reg,
                        &qv::Lua_GameReporter::reg,
                        &qv::Lua_ListInt::reg,
                        &qv::Lua_ListDouble::reg,
                        &qv::Lua_ListString::reg,
                        &qv::Lua_String::reg,
                        &qv::Lua_UGameTime::reg,
                        &qv::Lua_GamePerfSwitcher::reg,
                        &qv::Lua_EventList::reg};
  Start(options);
  // Byte arrays come back as ByteArray objects: `str(a)` gives their bytes as a Lua string.
  EXPECT_TRUE(
      Run("function str(a) local t = {} for i = 1, #a do t[i] = string.char(a[i]) end return table.concat(t) end"));
}

// The call is pasted into the script as source text, so it may be a statement as well as an
// expression. The outcome passes through the globals ok and err, which each use overwrites.
std::string ServicesLuaTest::Try(const std::string& call) {
  EXPECT_TRUE(Run("ok, err = pcall(function() " + call + " end)"));
  return Eval("ok") == "true" ? "" : Eval("err");
}

}  // namespace servicestest
