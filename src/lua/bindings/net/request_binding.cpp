// Assets.Network.Request: a request that scripts build (message type 5).
#include "lua/bindings/net/lua_messages.h"
#include "lua/bindings/net/net_bindings.h"

namespace qv {

namespace {

using Assets::Network::Bytes;
using Assets::Network::Request;

Request New2(int32_t commandId, Bytes data) { return Request(commandId, std::move(data)); }
Request New3(int32_t messageId, int32_t commandId, Bytes data) {
  return Request(messageId, commandId, std::move(data));
}
Request New3Retry(int32_t commandId, Bytes data, int32_t maxRetryTimes) {
  return Request(0, commandId, std::move(data), maxRetryTimes);
}
Request New4(int32_t messageId, int32_t commandId, Bytes data, int32_t maxRetryTimes) {
  return Request(messageId, commandId, std::move(data), maxRetryTimes);
}

}  // namespace

void Lua_Assets_Network_Request::reg(lua_State* L) {
  engine::LuaClass<Request>(L, "Assets.Network.Request")
      .Base<Assets::Network::BaseRequest>()
      .Property<&lua_messages::MessageTypeOf<Request>>("MessageType");
  lua_messages::SetConstructors<Request, &New2, &New3, &New3Retry, &New4>(L);
}

}  // namespace qv
