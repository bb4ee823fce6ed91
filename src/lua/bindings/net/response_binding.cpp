// Assets.Network.Response: the answer to a request.
#include "lua/bindings/net/lua_messages.h"
#include "lua/bindings/net/net_bindings.h"

namespace qv {

void Lua_Assets_Network_Response::reg(lua_State* L) {
  using Assets::Network::Bytes;
  using Assets::Network::Response;
  engine::LuaClass<Response> cls(L, "Assets.Network.Response");
  cls.Base<Assets::Network::AnswerBase>()
      .Constructor<&engine::LuaConstruct<Response, int32_t, int32_t, int32_t, Bytes>>();
  lua_messages::AnswerMembers(cls);
}

}  // namespace qv
