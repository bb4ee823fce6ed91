// Assets.Network.SessionManager: the singleton through which scripts open and close sessions.
#include <functional>
#include <tuple>

#include "engine/luart/lua_class.h"
#include "lua/bindings/delegation/lua_delegation.h"
#include "lua/bindings/net/lua_session.h"
#include "lua/bindings/net/net_bindings.h"
#include "net/session_manager.h"

namespace qv {

namespace {

using Assets::Network::Session;
using Assets::Network::SessionManager;
using SessionPtr = std::shared_ptr<Session>;
using OnConnected = Callback<void(SessionPtr)>;
using OnConnectFailed = Callback<void(int)>;

SessionManager* Instance() { return SessionManager::Instance(); }

// The out session comes back after the result; it is set even when the connect failed.
std::tuple<bool, SessionPtr> TryConnect(SessionManager& self, const std::string& ip, int port) {
  SessionPtr session;
  const bool ok = self.TryConnect(ip, port, session);
  return {ok, session};
}

void TryConnectAsync(SessionManager& self, const std::string& ip, int port, OnConnected onSuccess,
                     OnConnectFailed onFailed, int overTime) {
  SessionManager::OnConnectSucceeded success;
  if (onSuccess) success = [onSuccess](SessionPtr session) { onSuccess(std::move(session)); };
  SessionManager::OnConnectFailed failed;
  if (onFailed) failed = [onFailed](int code) { onFailed(code); };
  self.TryConnectAsync(ip, port, std::move(success), std::move(failed), overTime);
}

void TryDisConnect(SessionManager&, const SessionPtr& session) { SessionManager::TryDisConnect(session); }
void Destroy(SessionManager& self, const SessionPtr& session) { self.Destroy(session); }
void Close(SessionManager& self) { self.Close(); }
int Ttl(SessionManager& self) { return self.Ttl(); }
void SetTtl(SessionManager& self, int ttl) { self.set_Ttl(ttl); }

}  // namespace

void Lua_Assets_Network_SessionManager::reg(lua_State* L) {
  engine::LuaClass<SessionManager>(L, "Assets.Network.SessionManager")
      .Base<engine::Behaviour>()
      .StaticProperty<&Instance>("Instance")
      .Method<&TryConnect>("TryConnect")
      .Method<&TryConnectAsync>("TryConnectAsync")
      .Method<&TryDisConnect>("TryDisConnect")
      .Method<&Destroy>("Destroy")
      .Method<&Close>("Close")
      .Property<&Ttl, &SetTtl>("Ttl");
}

}  // namespace qv
