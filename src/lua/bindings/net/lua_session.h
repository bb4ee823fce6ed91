// Sessions in scripts: a userdata holding a shared handle to the session; a handle without a
// session reads as nil. Main thread only.
#pragma once

#include <memory>

#include "engine/luart/lua_stack.h"
// Session callbacks carry byte arrays: their push must be in sight wherever they convert.
#include "net/session.h"

namespace engine {

template <>
struct LuaType<std::shared_ptr<qv::Assets::Network::Session>> {
  using SessionPtr = std::shared_ptr<qv::Assets::Network::Session>;
  static bool Is(lua_State* L, int i) {
    return lua_isnoneornil(L, i) || lua_detail::IsHost(L, i, LuaKeyOf<SessionPtr>());
  }
  // nil reads as no session.
  static SessionPtr Read(lua_State* L, int i) {
    if (lua_isnoneornil(L, i)) return nullptr;
    return *static_cast<SessionPtr*>(lua_detail::ReadHost(L, i, LuaKeyOf<SessionPtr>(), false));
  }
  static int Push(lua_State* L, const SessionPtr& v) {
    if (!v) {
      lua_pushnil(L);
      return 1;
    }
    return lua_detail::PushValue<SessionPtr>(L, v);
  }
};

}  // namespace engine
