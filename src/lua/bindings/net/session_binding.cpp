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
namespace Interface = Assets::Network::Interface;

SessionPtr New() { return std::make_shared<Session>(); }

void SetAuth(SessionPtr& self, int32_t userId, std::string token) { self->SetAuth(userId, std::move(token)); }
int Request(SessionPtr& self, int32_t commandId, Bytes data, int32_t retryTimes, Session::OnSendResponse onResponse,
            Session::OnSendFailed onFailed) {
  return self->Request(commandId, std::move(data), retryTimes, std::move(onResponse), std::move(onFailed));
}
void SendPing(SessionPtr& self, Interface::OnSendResponsedHandler onResponse, Interface::OnSendFailedHandler onError) {
  self->SendPing(std::move(onResponse), std::move(onError));
}
void Update(SessionPtr& self) { self->Update(); }
void RegisterBroadcastHandler(SessionPtr& self, Session::OnBroadcast handler) {
  self->RegisterBroadcastHandler(std::move(handler));
}
void UnregistedBroadcastHandler(SessionPtr& self) { self->UnregistedBroadcastHandler(); }
void RegisterDisconnectHandler(SessionPtr& self, Session::OnDisconnected handler) {
  self->RegisterDisconnectHandler(std::move(handler));
}
void UnregistedDisconnectedHandler(SessionPtr& self) { self->UnregistedDisconnectedHandler(); }
float AutoPingTime(SessionPtr& self) { return self->AutoPingTime(); }
void SetAutoPingTime(SessionPtr& self, float seconds) { self->set_AutoPingTime(seconds); }
bool AutoReAllocateConnect(SessionPtr& self) { return self->AutoReAllocateConnect(); }
void SetAutoReAllocateConnect(SessionPtr& self, bool on) { self->set_AutoReAllocateConnect(on); }
bool Active(SessionPtr& self) { return self->Active(); }

}  // namespace

void Lua_Assets_Network_Session::reg(lua_State* L) {
  engine::LuaClass<SessionPtr>(L, "Assets.Network.Session")
      .Constructor<&New>()
      .Method<&SetAuth>("SetAuth")
      .Method<&Request>("Request")
      .Method<&SendPing>("SendPing")
      .Method<&Update>("Update")
      .Method<&RegisterBroadcastHandler>("RegisterBroadcastHandler")
      .Method<&UnregistedBroadcastHandler>("UnregistedBroadcastHandler")
      .Method<&RegisterDisconnectHandler>("RegisterDisconnectHandler")
      .Method<&UnregistedDisconnectedHandler>("UnregistedDisconnectedHandler")
      .Property<&AutoPingTime, &SetAutoPingTime>("AutoPingTime")
      .Property<&AutoReAllocateConnect, &SetAutoReAllocateConnect>("AutoReAllocateConnect")
      .Property<&Active>("Active");
}

}  // namespace qv
