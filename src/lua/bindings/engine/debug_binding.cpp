// Debug: the engine's log calls for scripts, one text each (numbers are taken as their text).
#include <string_view>

#include "engine/core/log.h"
#include "engine/luart/lua_class.h"
#include "lua/bindings/engine/engine_bindings.h"

namespace qv {

namespace {

void Log(std::string_view message) { engine::Debug::Log(message); }
void LogWarning(std::string_view message) { engine::Debug::LogWarning(message); }
void LogError(std::string_view message) { engine::Debug::LogError(message); }
void LogException(std::string_view message) { engine::Debug::LogException(message); }

}  // namespace

void Lua_Debug::reg(lua_State* L) {
  engine::LuaClass<engine::Debug>(L, "Debug")
      .Static<&Log>("Log")
      .Static<&LogWarning>("LogWarning")
      .Static<&LogError>("LogError")
      .Static<&LogException>("LogException");
}

}  // namespace qv
