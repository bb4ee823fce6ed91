/*
 * Does the stack conversions that need more than the header's inline checks. Host reads arrive
 * here when the exact class test fails or the object resolves to null, and are settled by walking
 * to a base class or throwing. Number conversion runs protected, so a memory failure becomes a C++
 * exception.
 */
#include "engine/luart/lua_stack.h"

#include "engine/core/log.h"
#include "engine/luart/lua_protected.h"

namespace engine::lua_detail {

namespace {
std::string ClassName(lua_State* L, const void* key) {
  const LuaClassInfo* cls = Context(L).classes.ForKey(key);
  return cls != nullptr ? cls->name : "host object";
}
}  // namespace

void NumberToTextInPlace(lua_State* L, int i) {
  // The push below shifts relative indices: -1 would then name the copy, and the final replace
  // would miss the caller's slot.
  i = lua_absindex(L, i);
  lua_pushvalue(L, i);
  RunProtectedOrThrow(
      L,
      [](lua_State* L) {
        lua_tolstring(L, 1, nullptr);
        return 1;
      },
      1, 1);
  lua_replace(L, i);
}

std::string NumberText(lua_State* L, int i) {
  // lua_tolstring rewrites a number as a string where it lies, so a copy is converted and the
  // caller's value keeps its type.
  lua_pushvalue(L, i);
  NumberToTextInPlace(L, -1);
  size_t n = 0;
  const char* s = lua_tolstring(L, -1, &n);
  std::string text(s, n);
  lua_pop(L, 1);
  return text;
}

void* ReadHostSlow(lua_State* L, int index, const void* key, bool allowNil) {
  if (lua_isnoneornil(L, index)) {
    if (allowNil) return nullptr;
    ThrowArgTypeError(L, index, ClassName(L, key).c_str());
  }
  if (LuaHostBox* box = BoxAt(L, index)) {
    bool matched = false;
    void* p = Upcast(box, key, matched);
    if (matched) {
      // A match with a null pointer means the object is destroyed; pointer reads take that as
      // null, reference reads throw.
      if (p != nullptr || allowNil) return p;
      ThrowArgError(L, index, "the " + box->cls->name + " has been destroyed");
    }
  }
  ThrowArgTypeError(L, index, ClassName(L, key).c_str());
}

bool IsHostSlow(lua_State* L, int index, const void* key) {
  bool matched = false;
  Upcast(BoxAt(L, index), key, matched);
  return matched;
}

const LuaClassInfo* ClassForObject(lua_State* L, const void* staticKey, const std::type_info& dynamicType) {
  const ClassRegistry& classes = Context(L).classes;
  if (const LuaClassInfo* cls = classes.ForDynamicType(dynamicType)) return cls;
  return classes.ForKey(staticKey);
}

void PushUnregistered(lua_State* L, const char* typeName) {
  Debug::LogError(std::string("Lua: no class registered for host type ") + typeName + "; pushed nil");
  lua_pushnil(L);
}

}  // namespace engine::lua_detail
