// Byte arrays in scripts: the socket client's payloads (and other byte arrays) reach scripts as
// a ByteArray userdata that owns the bytes, not as a string or a table. Scripts read
// `a.Length` or `#a`, index it from 1 (`a[1]` .. `a[#a]`, each 0..255) and may write bytes in
// range. Where a member takes a byte array, scripts pass a ByteArray or a Lua string (its bytes).
// Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/luart/lua_api.h"
#include "engine/luart/lua_stack.h"

namespace engine::lua_byte_array {

// Pushes a new ByteArray holding a copy of `bytes`.
void Push(lua_State* L, const std::vector<uint8_t>& bytes);
// The bytes of the ByteArray at `index`, or null when the value is none.
const std::vector<uint8_t>* At(lua_State* L, int index);

}  // namespace engine::lua_byte_array

namespace engine {

template <>
struct LuaType<std::vector<uint8_t>> {
  static bool Is(lua_State* L, int i) { return lua_type(L, i) == LUA_TSTRING || lua_byte_array::At(L, i) != nullptr; }
  static std::vector<uint8_t> Read(lua_State* L, int i) {
    if (const std::vector<uint8_t>* bytes = lua_byte_array::At(L, i)) return *bytes;
    if (lua_type(L, i) != LUA_TSTRING) ThrowArgTypeError(L, i, "ByteArray");
    size_t n = 0;
    const auto* s = reinterpret_cast<const uint8_t*>(lua_tolstring(L, i, &n));
    return std::vector<uint8_t>(s, s + n);
  }
  static int Push(lua_State* L, const std::vector<uint8_t>& v) {
    lua_byte_array::Push(L, v);
    return 1;
  }
};

}  // namespace engine
