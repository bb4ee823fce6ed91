#include "engine/luart/lua_byte_array.h"

#include <cstring>
#include <new>

namespace engine::lua_byte_array {

namespace {

constexpr const char* kMetatable = "ByteArray";
// The metatable is also kept under this address, so that telling a ByteArray needs no memory.
const char kMetatableKey = 0;

struct Box {
  std::vector<uint8_t> bytes;
};

// Metamethods are plain C-style functions: nothing in their frames has a destructor, so
// luaL_error may raise through them.

Box* Check(lua_State* L) { return static_cast<Box*>(luaL_checkudata(L, 1, kMetatable)); }

// The 1-based index at 2 as a position in the array, or -1 when it is none.
lua_Integer Position(lua_State* L, const Box& box) {
  int isInteger = 0;
  const lua_Integer k = lua_tointegerx(L, 2, &isInteger);
  if (isInteger == 0 || k < 1 || static_cast<size_t>(k) > box.bytes.size()) return -1;
  return k - 1;
}

int Index(lua_State* L) {
  const Box* box = Check(L);
  if (lua_type(L, 2) == LUA_TSTRING) {
    if (std::strcmp(lua_tostring(L, 2), "Length") == 0) {
      lua_pushinteger(L, static_cast<lua_Integer>(box->bytes.size()));
      return 1;
    }
    lua_pushnil(L);
    return 1;
  }
  const lua_Integer at = Position(L, *box);
  if (at < 0) return luaL_error(L, "ByteArray index out of range");
  lua_pushinteger(L, box->bytes[static_cast<size_t>(at)]);
  return 1;
}

int NewIndex(lua_State* L) {
  Box* box = Check(L);
  const lua_Integer at = Position(L, *box);
  if (at < 0) return luaL_error(L, "ByteArray index out of range");
  const lua_Integer value = luaL_checkinteger(L, 3);
  if (value < 0 || value > 255) return luaL_error(L, "ByteArray value out of range: %d", static_cast<int>(value));
  box->bytes[static_cast<size_t>(at)] = static_cast<uint8_t>(value);
  return 0;
}

int Length(lua_State* L) {
  lua_pushinteger(L, static_cast<lua_Integer>(Check(L)->bytes.size()));
  return 1;
}

int ToString(lua_State* L) {
  lua_pushfstring(L, "ByteArray[%d]", static_cast<int>(Check(L)->bytes.size()));
  return 1;
}

int Collect(lua_State* L) {
  Check(L)->~Box();
  return 0;
}

// Pushes the metatable, made on first use in this state.
void PushMetatable(lua_State* L) {
  if (lua_rawgetp(L, LUA_REGISTRYINDEX, &kMetatableKey) == LUA_TTABLE) return;
  lua_pop(L, 1);
  luaL_newmetatable(L, kMetatable);
  const luaL_Reg methods[] = {{"__index", &Index},       {"__newindex", &NewIndex}, {"__len", &Length},
                              {"__tostring", &ToString}, {"__gc", &Collect},        {nullptr, nullptr}};
  luaL_setfuncs(L, methods, 0);
  lua_pushvalue(L, -1);
  lua_rawsetp(L, LUA_REGISTRYINDEX, &kMetatableKey);
}

}  // namespace

void Push(lua_State* L, const std::vector<uint8_t>& bytes) {
  // Everything that may need memory comes before the copy: once the box holds bytes it must
  // have its metatable, whose __gc frees them.
  PushMetatable(L);
  void* memory = lua_newuserdatauv(L, sizeof(Box), 0);
  // A throwing copy leaves raw memory without a metatable: nothing to destroy.
  new (memory) Box{bytes};
  lua_insert(L, -2);
  lua_setmetatable(L, -2);
}

const std::vector<uint8_t>* At(lua_State* L, int index) {
  if (lua_type(L, index) != LUA_TUSERDATA || lua_getmetatable(L, index) == 0) return nullptr;
  lua_rawgetp(L, LUA_REGISTRYINDEX, &kMetatableKey);
  const bool isByteArray = lua_rawequal(L, -1, -2) != 0;
  lua_pop(L, 2);
  return isByteArray ? &static_cast<Box*>(lua_touserdata(L, index))->bytes : nullptr;
}

}  // namespace engine::lua_byte_array
