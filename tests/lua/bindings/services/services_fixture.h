// A Lua environment with the service wrappers (and the engine's object model) registered.
#pragma once

#include <string>

#include "engine/core/gameobject.h"
#include "engine/luart/lua_stack.h"
#include "support/lua_fixture.h"

namespace servicestest {

class ServicesLuaTest : public luatest::LuaTest {
 protected:
  ServicesLuaTest();
  // Runs `call` in protected mode; its error text, or "" when it succeeded.
  std::string Try(const std::string& call);
  // Makes a host value a script global.
  template <class T>
  void SetGlobal(const char* name, const T& value) {
    engine::LuaPush(L(), value);
    lua_setglobal(L(), name);
  }
};

}  // namespace servicestest
