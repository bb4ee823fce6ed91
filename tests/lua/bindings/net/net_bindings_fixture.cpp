/*
 * Starts a Lua environment with the engine object classes and the network wrappers, and gives
 * tests two helpers that judge outcomes through script globals. The constructor also defines note
 * and notes in the script: callbacks add a line with note, and tests read the whole record back as
 * one comma-separated text.
 */
#include "net_bindings_fixture.h"

#include "lua/bindings/engine/engine_bindings.h"
#include "lua/bindings/net/net_bindings.h"

namespace nettest {

NetBindingsTest::NetBindingsTest() {
  engine::LuaEnvironmentOptions options;
  options.registrars = {&qv::Lua_Object::reg,
                        &qv::Lua_Component::reg,
                        &qv::Lua_Behaviour::reg,
                        &qv::Lua_GameObject::reg,
                        &qv::Lua_GameNetChecker::reg,
                        &qv::Lua_Assets_Network_Ping::reg,
                        &qv::Lua_Assets_Network_Pong::reg,
                        &qv::Lua_Assets_Network_Request::reg,
                        &qv::Lua_Assets_Network_Response::reg,
                        &qv::Lua_Assets_Network_ResponseV2::reg,
                        &qv::Lua_Assets_Network_Broadcast::reg,
                        &qv::Lua_Assets_Network_BroadcastV2::reg,
                        &qv::Lua_Assets_Network_Session::reg,
                        &qv::Lua_Assets_Network_SessionManager::reg,
                        &qv::Lua_Http::reg};
  Start(options);
  EXPECT_TRUE(
      Run("calls = {} function note(text) calls[#calls + 1] = tostring(text) end "
          "function notes() return table.concat(calls, ',') end"));
}

// The text of call becomes a function body, so it may hold several statements and its return
// values are dropped. pcall catches the error, so Run succeeds even when the call raises.
std::string NetBindingsTest::Try(const std::string& call) {
  EXPECT_TRUE(Run("local ok, e = pcall(function() " + call + " end) okText = tostring(ok) err = tostring(e)"));
  return Eval("okText") == "true" ? "" : Eval("err");
}

// Tests the expression before the clock, so a condition that already holds runs no frame. It must
// evaluate to the boolean true, since its text is compared.
bool NetBindingsTest::FramesUntil(const std::string& expression, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (Eval(expression) != "true") {
    if (std::chrono::steady_clock::now() > end) return false;
    Frames(1, 0.001);
    // Frames alone may pass faster than a socket answers; the sleep gives the delivering threads
    // real time.
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

}  // namespace nettest
