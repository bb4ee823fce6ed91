// Assets.Network.BroadcastV2: a server push whose data may arrive gzip-compressed.
#include "lua/bindings/net/lua_messages.h"
#include "lua/bindings/net/net_bindings.h"

namespace qv {

void Lua_Assets_Network_BroadcastV2::reg(lua_State* L) {
  using Assets::Network::BroadcastV2;
  using Assets::Network::Bytes;
  engine::LuaClass<BroadcastV2>(L, "Assets.Network.BroadcastV2")
      .Base<Assets::Network::Broadcast>()
      .Constructor<&engine::LuaConstruct<BroadcastV2, int32_t, Bytes>>();
}

}  // namespace qv
