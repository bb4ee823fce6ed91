// Assets.Network.Pong: the answer to a ping.
#include "lua/bindings/net/lua_messages.h"
#include "lua/bindings/net/net_bindings.h"

namespace qv {

void Lua_Assets_Network_Pong::reg(lua_State* L) {
  using Assets::Network::Pong;
  engine::LuaClass<Pong> cls(L, "Assets.Network.Pong");
  cls.Base<Assets::Network::AnswerBase>().Constructor<&engine::LuaConstruct<Pong, int32_t, int32_t>>();
  lua_messages::AnswerMembers(cls);
}

}  // namespace qv
