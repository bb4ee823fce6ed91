#include "engine/luart/detail/lua_bind.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace engine::lua_detail {

void CopyError(ErrorText& out, const char* text) noexcept {
  out.size = std::min(std::strlen(text), ErrorText::kMax);
  std::memcpy(out.text, text, out.size);
}

int RaiseError(lua_State* L, const ErrorText& error) {
  lua_pushlstring(L, error.text, error.size);
  return lua_error(L);
}

void ThrowBadSelf(lua_State* L, const void* key) {
  const LuaClassInfo* cls = Context(L).classes.ForKey(key);
  const std::string name = cls != nullptr ? cls->name : "host object";
  if (LuaHostBox* box = BoxAt(L, 1)) {
    bool matched = false;
    Upcast(box, key, matched);
    if (matched) throw LuaScriptError("attempt to use a destroyed " + box->cls->name);
  }
  ThrowArgTypeError(L, 1, name.c_str());
}

void ThrowEmptyHandle(lua_State* L, const void* key) {
  const LuaClassInfo* cls = Context(L).classes.ForKey(key);
  throw LuaScriptError("attempt to use an empty " + (cls != nullptr ? cls->name : std::string("handle")));
}

void ThrowNoOverload() { throw LuaScriptError("No matched override function to call"); }

}  // namespace engine::lua_detail
