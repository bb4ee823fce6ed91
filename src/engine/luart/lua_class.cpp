#include "engine/luart/lua_class.h"

#include <string>
#include <string_view>

namespace engine {

namespace {

// Metamethods. They are plain C-style functions: nothing in their frames has a destructor, so
// the getters and setters they call (and luaL_error) may raise through them. Like the
// trampolines, they leave their arguments on the stack below their results.

using lua_detail::Answer;
using lua_detail::EntryTop;

// Looks key 2 up in the accessor table at upvalue `table` and runs the getter (or setter) found
// there, giving its result count; an accessor marked absent raises; no entry gives -1. The
// accessor runs on the metamethod's stack: it finds the object (or class table) at 1 and, for a
// setter, the new value at 2.
int RunAccessor(lua_State* L, int table, int className, bool get) {
  lua_pushvalue(L, 2);
  const int kind = lua_rawget(L, lua_upvalueindex(table));
  if (kind == LUA_TFUNCTION) {
    lua_CFunction accessor = lua_tocfunction(L, -1);
    lua_pop(L, 1);
    if (get) return accessor(L);
    // The key is not needed any more: the value takes its place (and stays at 3 as well).
    lua_pushvalue(L, 3);
    lua_replace(L, 2);
    accessor(L);
    return 0;
  }
  if (kind == LUA_TBOOLEAN) {
    return luaL_error(L, "property '%s' of %s is %s", lua_tostring(L, 2), lua_tostring(L, lua_upvalueindex(className)),
                      get ? "write-only" : "read-only");
  }
  lua_pop(L, 1);
  return -1;
}

// __index of instances. Upvalues: members, getters, class name.
int InstanceIndex(lua_State* L) {
  const int entryTop = EntryTop(L);
  lua_pushvalue(L, 2);
  if (lua_rawget(L, lua_upvalueindex(1)) != LUA_TNIL) return Answer(L, &InstanceIndex, "instance __index", entryTop, 1);
  lua_pop(L, 1);
  int results = RunAccessor(L, 2, 3, true);
  if (results < 0) {
    lua_pushnil(L);
    results = 1;
  }
  return Answer(L, &InstanceIndex, "instance __index", entryTop, results);
}

// __newindex of instances. Upvalues: setters, class name.
int InstanceNewIndex(lua_State* L) {
  const int entryTop = EntryTop(L);
  if (RunAccessor(L, 1, 2, false) >= 0) return Answer(L, &InstanceNewIndex, "instance __newindex", entryTop, 0);
  return luaL_error(L, "%s has no field or property '%s'", lua_tostring(L, lua_upvalueindex(2)), lua_tostring(L, 2));
}

// __index of class tables (static properties). Upvalues: static getters, class name.
int StaticIndex(lua_State* L) {
  const int entryTop = EntryTop(L);
  int results = RunAccessor(L, 1, 2, true);
  if (results < 0) {
    lua_pushnil(L);
    results = 1;
  }
  return Answer(L, &StaticIndex, "class table __index", entryTop, results);
}

// __newindex of class tables. Upvalues: static setters, class name. Unknown keys are stored:
// scripts may hang their own helpers and nested tables on class tables.
int StaticNewIndex(lua_State* L) {
  const int entryTop = EntryTop(L);
  if (RunAccessor(L, 1, 2, false) < 0) {
    lua_pushvalue(L, 2);
    lua_pushvalue(L, 3);
    lua_rawset(L, 1);
  }
  return Answer(L, &StaticNewIndex, "class table __newindex", entryTop, 0);
}

// __call of a class table without a constructor. Upvalue: class name.
int NoConstructor(lua_State* L) { return luaL_error(L, "%s has no constructor", lua_tostring(L, lua_upvalueindex(1))); }

int CollectBox(lua_State* L) {
  const int entryTop = EntryTop(L);
  if (LuaHostBox* box = lua_detail::BoxAt(L, 1)) {
    box->destroy(box);
    box->magic = 0;  // a resurrected box (from another __gc) must not be used again
  }
  return Answer(L, &CollectBox, "host object __gc", entryTop, 0);
}

// Two boxes are equal when they hold the same live object (engine objects pushed twice).
int EqualBoxes(lua_State* L) {
  const int entryTop = EntryTop(L);
  LuaHostBox* a = lua_detail::BoxAt(L, 1);
  LuaHostBox* b = lua_detail::BoxAt(L, 2);
  void* pa = a != nullptr && b != nullptr ? a->resolve(a) : nullptr;
  lua_pushboolean(L, pa != nullptr && pa == b->resolve(b));
  return Answer(L, &EqualBoxes, "host object __eq", entryTop, 1);
}

int NewTableRef(lua_State* L) {
  lua_newtable(L);
  return luaL_ref(L, LUA_REGISTRYINDEX);
}

void PushName(lua_State* L, std::string_view name) { lua_pushlstring(L, name.data(), name.size()); }

}  // namespace

void LuaGetOrMakeTable(lua_State* L, std::string_view dottedName) {
  lua_rawgeti(L, LUA_REGISTRYINDEX, LUA_RIDX_GLOBALS);
  while (!dottedName.empty()) {
    const size_t dot = dottedName.find('.');
    const std::string_view part = dottedName.substr(0, dot);
    lua_pushlstring(L, part.data(), part.size());
    if (lua_rawget(L, -2) != LUA_TTABLE) {
      lua_pop(L, 1);
      lua_newtable(L);
      lua_pushlstring(L, part.data(), part.size());
      lua_pushvalue(L, -2);
      lua_rawset(L, -4);
    }
    lua_remove(L, -2);
    dottedName = dot == std::string_view::npos ? std::string_view() : dottedName.substr(dot + 1);
  }
}

namespace lua_detail {

LuaClassInfo& OpenClass(lua_State* L, std::string_view scriptName, const void* key, const std::type_info& type,
                        void (*pushObject)(lua_State*, const LuaClassInfo&, Object*)) {
  ClassRegistry& classes = Context(L).classes;
  if (LuaClassInfo* existing = classes.ForKey(key)) return *existing;
  // The tables first, the record after: running out of memory on the way leaves no record of
  // a class half made (its tables are garbage), so the class reads as never registered.
  struct {
    int members, getters, setters, staticGetters, staticSetters, metatable, classTable;
  } tables;  // nothing to destroy: a raise may leave this frame
  tables.members = NewTableRef(L);
  tables.getters = NewTableRef(L);
  tables.setters = NewTableRef(L);
  tables.staticGetters = NewTableRef(L);
  tables.staticSetters = NewTableRef(L);

  // Instance metatable, sized for its five fields.
  lua_createtable(L, 0, 5);
  lua_rawgeti(L, LUA_REGISTRYINDEX, tables.members);
  lua_rawgeti(L, LUA_REGISTRYINDEX, tables.getters);
  PushName(L, scriptName);
  lua_pushcclosure(L, &InstanceIndex, 3);
  lua_setfield(L, -2, "__index");
  lua_rawgeti(L, LUA_REGISTRYINDEX, tables.setters);
  PushName(L, scriptName);
  lua_pushcclosure(L, &InstanceNewIndex, 2);
  lua_setfield(L, -2, "__newindex");
  lua_pushcfunction(L, &CollectBox);
  lua_setfield(L, -2, "__gc");
  lua_pushcfunction(L, &EqualBoxes);
  lua_setfield(L, -2, "__eq");
  PushName(L, scriptName);
  lua_setfield(L, -2, "__name");
  tables.metatable = luaL_ref(L, LUA_REGISTRYINDEX);

  // The class table and its metatable (static properties, construction).
  LuaGetOrMakeTable(L, scriptName);
  lua_createtable(L, 0, 3);
  lua_rawgeti(L, LUA_REGISTRYINDEX, tables.staticGetters);
  PushName(L, scriptName);
  lua_pushcclosure(L, &StaticIndex, 2);
  lua_setfield(L, -2, "__index");
  lua_rawgeti(L, LUA_REGISTRYINDEX, tables.staticSetters);
  PushName(L, scriptName);
  lua_pushcclosure(L, &StaticNewIndex, 2);
  lua_setfield(L, -2, "__newindex");
  PushName(L, scriptName);
  lua_pushcclosure(L, &NoConstructor, 1);
  lua_setfield(L, -2, "__call");
  lua_setmetatable(L, -2);
  tables.classTable = luaL_ref(L, LUA_REGISTRYINDEX);

  bool created = false;
  LuaClassInfo& cls = classes.Add(key, type, created);
  cls.name = std::string(scriptName);
  cls.pushObject = pushObject;
  cls.members = tables.members;
  cls.getters = tables.getters;
  cls.setters = tables.setters;
  cls.staticGetters = tables.staticGetters;
  cls.staticSetters = tables.staticSetters;
  cls.metatable = tables.metatable;
  cls.classTable = tables.classTable;
  return cls;
}

void SetMember(lua_State* L, int tableRef, const char* name, lua_CFunction function) {
  lua_rawgeti(L, LUA_REGISTRYINDEX, tableRef);
  lua_pushcfunction(L, function);
  lua_setfield(L, -2, name);
  lua_pop(L, 1);
}

void SetAbsent(lua_State* L, int tableRef, const char* name) {
  lua_rawgeti(L, LUA_REGISTRYINDEX, tableRef);
  lua_pushboolean(L, 0);
  lua_setfield(L, -2, name);
  lua_pop(L, 1);
}

void SetConstant(lua_State* L, const LuaClassInfo& cls, const char* name, lua_Integer value) {
  lua_rawgeti(L, LUA_REGISTRYINDEX, cls.classTable);
  lua_pushstring(L, name);
  lua_pushinteger(L, value);
  lua_rawset(L, -3);
  lua_pop(L, 1);
}

void SetConstructor(lua_State* L, const LuaClassInfo& cls, lua_CFunction constructor) {
  lua_rawgeti(L, LUA_REGISTRYINDEX, cls.classTable);
  lua_getmetatable(L, -1);
  lua_pushcfunction(L, constructor);
  lua_setfield(L, -2, "__call");
  lua_pop(L, 2);
}

namespace {
// Copies the entries of the table `from` that `to` lacks.
void CopyAbsent(lua_State* L, int fromRef, int toRef) {
  lua_rawgeti(L, LUA_REGISTRYINDEX, toRef);
  lua_rawgeti(L, LUA_REGISTRYINDEX, fromRef);
  lua_pushnil(L);
  while (lua_next(L, -2) != 0) {
    lua_pushvalue(L, -2);
    if (lua_rawget(L, -5) == LUA_TNIL) {
      lua_pop(L, 1);
      lua_pushvalue(L, -2);
      lua_insert(L, -2);
      lua_rawset(L, -5);
    } else {
      lua_pop(L, 2);
    }
  }
  lua_pop(L, 2);
}
}  // namespace

void Inherit(lua_State* L, LuaClassInfo& cls, const LuaClassInfo& base) {
  cls.base = &base;
  CopyAbsent(L, base.members, cls.members);
  CopyAbsent(L, base.getters, cls.getters);
  CopyAbsent(L, base.setters, cls.setters);
}

const LuaClassInfo* FindClass(lua_State* L, const void* key) { return Context(L).classes.ForKey(key); }

}  // namespace lua_detail
}  // namespace engine
