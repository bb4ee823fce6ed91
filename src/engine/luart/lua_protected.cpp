/*
 * Turns a failed protected run into text and logs it, kept out of line from the templates that
 * need it.
 */
#include "engine/luart/lua_protected.h"

#include "engine/core/log.h"

namespace engine::lua_detail {

void TakeRaisedMessage(lua_State* L, std::string* error) {
  if (error == nullptr) return;
  size_t size = 0;
  // The type test comes first because lua_tolstring converts a number in place, which can itself
  // raise, here outside the protected call.
  const char* text = lua_type(L, -1) == LUA_TSTRING ? lua_tolstring(L, -1, &size) : nullptr;
  *error = text != nullptr ? std::string(text, size) : std::string("(error object is not a string)");
}

void LogWorkFailed(const char* what, const std::string& error) {
  Debug::LogError(std::string("Lua: ") + what + " failed: " + error);
}

}  // namespace engine::lua_detail
