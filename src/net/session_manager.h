// The singleton through which the scripts open and close game-server sessions. It resolves
// addresses, connects synchronously or on a connect thread with a time-out, owns the one host
// of the application, maps connection ids and addresses to sessions, re-allocates a session's
// connection after a send failure, ticks the sessions once a second and begins their
// disconnect when the application quits. Main thread, except where said.
#pragma once

#include <asio/ip/tcp.hpp>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/component.h"
#include "engine/stress/stress.h"
#include "net/connector.h"
#include "net/session.h"
#include "net/session_directory.h"

namespace qv::Assets::Network {

class SessionManager : public engine::Behaviour {
 public:
  // Send and receive buffer size of every socket (a few bytes in the stress build).
  static constexpr int SocketBufferSize = static_cast<int>(engine::IoChunk(8192));
  // Buffer size of each pooled socket operation: the most one send or receive moves (a few
  // bytes in the stress build, so that every message goes in fragments).
  static constexpr int SaeBufferSize = static_cast<int>(engine::IoChunk(8192));
  // Milliseconds: the request time-out and the default connect time-out.
  static constexpr int SessionTimeout = 8000;
  // How long the manager's end waits for its connections to close.
  static constexpr int kCloseWaitMs = 2000;

  using OnConnectSucceeded = std::function<void(std::shared_ptr<Session> session)>;
  using OnConnectFailed = std::function<void(int errorCode)>;

  // The singleton: on first use the scene object "SessionManager" with the component, and the
  // network main-thread queue (TaskFactory).
  static SessionManager* Instance();
  // The live manager or null; never creates one.
  static SessionManager* Live();

  // Connects on the calling thread. An address that already has a session gives that session.
  // Otherwise `session` is a new session, registered when the connect succeeded; on failure it
  // stays unregistered and without a connection, and the result is false.
  bool TryConnect(const std::string& ip, int port, std::shared_ptr<Session>& session);
  // Connects on a thread of its own within `overTime` milliseconds (0: SessionTimeout).
  // `onSuccess` gets the new session on the main thread at a later frame, or at once, before
  // this returns, the session the address already has. `onFailed` (may be null) gets, on the
  // main thread: 1 connect failed, 2 time-out, 3 setting up failed, 5 the address does not
  // resolve. Throws std::invalid_argument("onSuccess is null") without `onSuccess`.
  void TryConnectAsync(const std::string& ip, int port, OnConnectSucceeded onSuccess, OnConnectFailed onFailed,
                       int overTime = 0);
  // TryConnectAsync for a session of the caller's own: always a new connection, and a session
  // known by its connection id only, so that no connect to the address is handed it and it
  // never takes the address from the session that has it (the game's, say). `onSuccess` runs
  // at a later frame; the failure codes are those of TryConnectAsync.
  void ConnectPrivateAsync(const std::string& ip, int port, OnConnectSucceeded onSuccess, OnConnectFailed onFailed,
                           int overTime = 0);
  // Begins an orderly close of the session's connection; reported later through the session.
  // Nothing for a null session or one without a connection. Any thread.
  static void TryDisConnect(const std::shared_ptr<Session>& session);
  // Forgets the session: its connection leaves the host (pending requests discarded) and the
  // session leaves both maps. Closes nothing and calls no handler.
  void Destroy(const std::shared_ptr<Session>& session);
  // TryDisConnect on every registered session.
  void Close();

  int Ttl() const { return directory_->connector().Ttl(); }
  void set_Ttl(int ttl) { directory_->connector().set_Ttl(ttl); }
  // Replaces the name resolver (tests).
  void SetResolver(Connector::Resolver resolver) { directory_->connector().SetResolver(std::move(resolver)); }

  // The session bound to the connection. Any thread.
  bool TryGetSession(int64_t connectionId, std::shared_ptr<Session>& session) const;
  // A blocking connect to the address with the host's connection receiving; null on failure
  // (logged). Any thread.
  std::shared_ptr<Interface::IConnection> AllocateConnection(const std::string& ip, int port) {
    return directory_->connector().AllocateConnection(ip, port);
  }
  // The asynchronous connect beneath TryConnectAsync; see Connector::AllocateConnectionAsync.
  void AllocateConnectionAsync(const std::string& ip, int port, Connector::OnConnected onSuccess,
                               Connector::OnConnectFailed onFailed, int overTime) {
    directory_->connector().AllocateConnectionAsync(ip, port, std::move(onSuccess), std::move(onFailed), overTime);
  }
  // Opens a new connection for a session that allows it and re-keys the session; the host calls
  // this after a send failure. Any thread (it blocks for the connect).
  bool ReAllocateConnection(const std::shared_ptr<Session>& session) {
    return directory_->ReAllocateConnection(session);
  }
  // The end point of a numeric address or of the first address a name resolves to, or none.
  std::optional<asio::ip::tcp::endpoint> Parse(const std::string& host, int port) const {
    return directory_->connector().Parse(host, port);
  }
  // The address key of the session map: "{ip}:{port}".
  static std::string ToKey(const std::string& ip, int port) { return SessionDirectory::ToKey(ip, port); }

  // The one host of the application.
  const std::shared_ptr<Host>& ConnectionHost() const { return directory_->ConnectionHost(); }
  // Registered sessions by connection id and by address key. Thread-safe.
  const ConcurrentMap<int64_t, std::shared_ptr<Session>>& IdSessionMap() const { return directory_->IdSessionMap; }
  const ConcurrentMap<std::string, std::shared_ptr<Session>>& IpSessionMap() const { return directory_->IpSessionMap; }

  void Awake() override;
  void Update() override;
  void OnApplicationQuit() override;
  void OnDestroy() override;

 private:
  // The asynchronous connect of a new session, registered under its address too when `shared`.
  void ConnectAsync(const std::string& ip, int port, OnConnectSucceeded onSuccess, OnConnectFailed onFailed,
                    int overTime, bool shared);

  std::shared_ptr<SessionDirectory> directory_ =
      SessionDirectory::Create(SocketBufferSize, SaeBufferSize, SessionTimeout);
  double _lastUpdateTime = 0;
};

}  // namespace qv::Assets::Network
