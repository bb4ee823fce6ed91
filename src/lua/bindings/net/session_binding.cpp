// Assets.Network.Session: scripts hold sessions by shared handle (the session manager and the
// host share the same object). Requests, pings, broadcasts and disconnects call back on the
// main thread through the callback bridges.
#include "engine/luart/lua_class.h"
#include "lua/bindings/delegation/lua_delegation.h"
#include "lua/bindings/net/lua_messages.h"
#include "lua/bindings/net/lua_session.h"
#include "lua/bindings/net/net_bindings.h"

namespace qv {

namespace {

using Assets::Network::Bytes;
using Assets::Network::Session;
using SessionPtr = std::shared_ptr<Session>;

SessionPtr New() { return std::make_shared<Session>(); }

// The message-building form; the form taking a ready request is not bound.
constexpr auto kRequest =
    engine::LuaForm<int(int32_t, Bytes, int32_t, Session::OnSendResponse, Session::OnSendFailed)>(&Session::Request);

}  // namespace

void Lua_Assets_Network_Session::reg(lua_State* L) {
  engine::LuaClass<SessionPtr>(L, "Assets.Network.Session")
      .Constructor<&New>()
      .Method<&Session::SetAuth>("SetAuth")
      .Method<kRequest>("Request")
      .Method<&Session::SendPing>("SendPing")
      .Method<&Session::Update>("Update")
      .Method<&Session::RegisterBroadcastHandler>("RegisterBroadcastHandler")
      .Method<&Session::UnregistedBroadcastHandler>("UnregistedBroadcastHandler")
      .Method<&Session::RegisterDisconnectHandler>("RegisterDisconnectHandler")
      .Method<&Session::UnregistedDisconnectedHandler>("UnregistedDisconnectedHandler")
      .Property<&Session::AutoPingTime, &Session::set_AutoPingTime>("AutoPingTime")
      .Property<&Session::AutoReAllocateConnect, &Session::set_AutoReAllocateConnect>("AutoReAllocateConnect")
      .Property<&Session::Active>("Active");
}

}  // namespace qv
