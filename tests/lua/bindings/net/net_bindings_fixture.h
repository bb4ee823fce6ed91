// A Lua environment with the network wrappers (and the engine's object model) registered, on a
// test engine whose frames can run while real sockets deliver on their own threads.
#pragma once

#include <chrono>
#include <string>
#include <thread>

#include "engine/luart/lua_stack.h"
#include "support/lua_fixture.h"

namespace nettest {

class NetBindingsTest : public luatest::LuaTest {
 protected:
  NetBindingsTest();

  // Runs `call` in protected mode; its error text, or "" when it succeeded.
  std::string Try(const std::string& call);
  // Runs frames until the script expression holds; false after `limit` of real time.
  bool FramesUntil(const std::string& expression, std::chrono::milliseconds limit = std::chrono::seconds(5));
  // Makes a host value a script global.
  template <class T>
  void SetGlobal(const char* name, const T& value) {
    engine::LuaPush(L(), value);
    lua_setglobal(L(), name);
  }
};

}  // namespace nettest
