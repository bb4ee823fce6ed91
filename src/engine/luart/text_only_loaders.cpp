#include "engine/luart/detail/text_only_loaders.h"

namespace engine::lua_detail {

namespace {

// These are plain C functions: the original raises its errors itself, and no C++ object lives
// in these frames.

// Calls the original function (upvalue 1) with the argument at `modeIndex` forced to text; the
// arguments after it keep their presence (load tells "no environment" from a nil one).
int CallWithTextMode(lua_State* L, int modeIndex) {
  if (lua_gettop(L) < modeIndex) lua_settop(L, modeIndex);
  lua_pushstring(L, kTextOnly);
  lua_replace(L, modeIndex);
  lua_pushvalue(L, lua_upvalueindex(1));
  lua_insert(L, 1);
  lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
  return lua_gettop(L);
}

// load(chunk [, chunkname [, mode [, env]]])
int TextLoad(lua_State* L) { return CallWithTextMode(L, 3); }

// loadfile([filename [, mode [, env]]])
int TextLoadFile(lua_State* L) { return CallWithTextMode(L, 2); }

// dofile([filename]): as the base library's, through the text-only loadfile.
int TextDoFile(lua_State* L) {
  const char* file = luaL_optstring(L, 1, nullptr);
  lua_settop(L, 1);
  if (luaL_loadfilex(L, file, kTextOnly) != LUA_OK) return lua_error(L);
  lua_call(L, 0, LUA_MULTRET);
  return lua_gettop(L) - 1;
}

void Wrap(lua_State* L, const char* name, lua_CFunction wrapper) {
  lua_getglobal(L, name);
  lua_pushcclosure(L, wrapper, 1);
  lua_setglobal(L, name);
}

}  // namespace

void InstallTextOnlyLoaders(lua_State* L) {
  Wrap(L, "load", &TextLoad);
  Wrap(L, "loadfile", &TextLoadFile);
  lua_pushcfunction(L, &TextDoFile);
  lua_setglobal(L, "dofile");
  if (lua_getglobal(L, "package") == LUA_TTABLE) {
    lua_pushnil(L);
    lua_setfield(L, -2, "loadlib");
  }
  lua_pop(L, 1);
}

}  // namespace engine::lua_detail
