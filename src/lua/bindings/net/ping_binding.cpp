// Assets.Network.Ping: a keep-alive ping (message type 0).
#include "lua/bindings/net/lua_messages.h"
#include "lua/bindings/net/net_bindings.h"

namespace qv {

namespace {

using Assets::Network::Ping;

Ping New0() { return Ping(); }
Ping New1(int32_t messageId) { return Ping(messageId); }
Ping New2(int32_t messageId, int32_t maxRetryTimes) { return Ping(messageId, maxRetryTimes); }

}  // namespace

void Lua_Assets_Network_Ping::reg(lua_State* L) {
  engine::LuaClass<Ping>(L, "Assets.Network.Ping")
      .Base<Assets::Network::BaseRequest>()
      .Property<&lua_messages::MessageTypeOf<Ping>>("MessageType");
  lua_messages::SetConstructors<Ping, &New0, &New1, &New2>(L);
}

}  // namespace qv
