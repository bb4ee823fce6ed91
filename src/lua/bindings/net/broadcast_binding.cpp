// Assets.Network.Broadcast: a server push.
#include "lua/bindings/net/lua_messages.h"
#include "lua/bindings/net/net_bindings.h"

namespace qv {

void Lua_Assets_Network_Broadcast::reg(lua_State* L) {
  using Assets::Network::Broadcast;
  using Assets::Network::Bytes;
  engine::LuaClass<Broadcast> cls(L, "Assets.Network.Broadcast");
  cls.Base<Assets::Network::AnswerBase>().Constructor<&engine::LuaConstruct<Broadcast, int32_t, Bytes>>();
  lua_messages::AnswerMembers(cls);
}

}  // namespace qv
