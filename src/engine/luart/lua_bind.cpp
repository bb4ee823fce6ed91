/*
 * Builds the messages for failures in bound calls, naming things as scripts know them. The Throw
 * functions report through C++ exceptions, while CopyError and RaiseError carry a text into a Lua
 * error through a bounded buffer. Finding a script name from a host function means searching every
 * class's registry tables, which is slow, so it is done only when the process is about to abort.
 */
#include "engine/luart/detail/lua_bind.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

namespace engine::lua_detail {

namespace {

// The key under which the registry table `ref` holds `function`.
std::optional<std::string> KeyOf(lua_State* L, int ref, lua_CFunction function) {
  if (ref == LUA_NOREF || lua_rawgeti(L, LUA_REGISTRYINDEX, ref) != LUA_TTABLE) {
    lua_pop(L, 1);
    return std::nullopt;
  }
  lua_pushnil(L);
  while (lua_next(L, -2) != 0) {
    // Number keys are passed over untouched: lua_tostring would rewrite one in place and break
    // lua_next.
    if (lua_type(L, -2) == LUA_TSTRING && lua_tocfunction(L, -1) == function) {
      std::string key = lua_tostring(L, -2);
      lua_pop(L, 3);
      return key;
    }
    lua_pop(L, 1);
  }
  lua_pop(L, 1);
  return std::nullopt;
}

// Constructors are in none of the member tables: SetConstructor puts them in the __call field of
// the class table's metatable.
bool IsConstructorOf(lua_State* L, const LuaClassInfo& cls, lua_CFunction function) {
  lua_rawgeti(L, LUA_REGISTRYINDEX, cls.classTable);
  bool found = false;
  if (lua_getmetatable(L, -1) != 0) {
    lua_getfield(L, -1, "__call");
    found = lua_tocfunction(L, -1) == function;
    lua_pop(L, 2);
  }
  lua_pop(L, 1);
  return found;
}

// How scripts reach `function`: "Class:method", "Class.member", "Class.property (read)",
// "Class()"; empty when no registered class holds it.
std::string ScriptNameOf(lua_State* L, lua_CFunction function) {
  if (lua_checkstack(L, 8) == 0) return {};
  // The first match wins, so a function held by several classes, as inherited members are, gets
  // one name.
  for (const LuaClassInfo& cls : Context(L).classes.all()) {
    if (auto key = KeyOf(L, cls.members, function)) return cls.name + ":" + *key;
    if (auto key = KeyOf(L, cls.classTable, function)) return cls.name + "." + *key;
    if (auto key = KeyOf(L, cls.getters, function)) return cls.name + "." + *key + " (read)";
    if (auto key = KeyOf(L, cls.setters, function)) return cls.name + "." + *key + " (write)";
    if (auto key = KeyOf(L, cls.staticGetters, function)) return cls.name + "." + *key + " (read)";
    if (auto key = KeyOf(L, cls.staticSetters, function)) return cls.name + "." + *key + " (write)";
    if (IsConstructorOf(L, cls, function)) return cls.name + "()";
  }
  return {};
}

}  // namespace

void StackCheckFailed(lua_State* L, lua_CFunction function, const char* hostName, int entryTop, int results) {
  // Taken first, because the name search pushes values of its own. With 2 values at entry and 1
  // result, 3 are due.
  const int top = lua_gettop(L);
  const std::string script = ScriptNameOf(L, function);
  std::fprintf(stderr,
               "Lua stack check failed: %s left %d values on the stack; it found %d and answers %d result%s, so "
               "%d were due (host function: %s)\n",
               script.empty() ? "a runtime function" : script.c_str(), top, entryTop, results, results == 1 ? "" : "s",
               entryTop + results, hostName);
  std::fflush(stderr);
  std::abort();
}

// Cuts the text at kMax bytes and writes no terminator: size alone marks the end, and RaiseError
// pushes by that length.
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
    // Called for `matched` alone: a box of the wanted class is refused because its object is gone,
    // not because of its type.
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
