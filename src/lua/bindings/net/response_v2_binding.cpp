// Assets.Network.ResponseV2: an answer whose data may arrive gzip-compressed. Through its base it
// reports Response; its own MessageType is the wire type 6.
#include "lua/bindings/net/lua_messages.h"
#include "lua/bindings/net/net_bindings.h"

namespace qv {

namespace {

using Assets::Network::ResponseV2;

Assets::Network::Interface::MessageType OwnMessageType(ResponseV2&) { return ResponseV2::OwnMessageType(); }

}  // namespace

void Lua_Assets_Network_ResponseV2::reg(lua_State* L) {
  using Assets::Network::Bytes;
  // A payload that does not decompress throws: the script's constructor call fails with its text.
  engine::LuaClass<ResponseV2>(L, "Assets.Network.ResponseV2")
      .Base<Assets::Network::Response>()
      .Constructor<&engine::LuaConstruct<ResponseV2, int32_t, int32_t, int32_t, Bytes>>()
      .Property<&OwnMessageType>("MessageType");
}

}  // namespace qv
