// The part of the session manager that socket threads share: the host, the connector and the
// maps from connection id and from address key to session. Thread-safe; held as a
// std::shared_ptr by the manager, and weakly by the host.
#pragma once

#include <atomic>
#include <chrono>
#include <memory>
#include <string>

#include "net/concurrent_map.h"
#include "net/connector.h"
#include "net/host.h"
#include "net/session.h"

namespace qv::Assets::Network {

class SessionDirectory final : public ISessionDirectory, public std::enable_shared_from_this<SessionDirectory> {
 public:
  // Makes the host (bound to this directory) and the connector.
  static std::shared_ptr<SessionDirectory> Create(int socketBufferSize, int saeBufferSize, int timeoutMs);
  ~SessionDirectory() override;

  // "{ip}:{port}".
  static std::string ToKey(const std::string& ip, int port);

  const std::shared_ptr<Host>& ConnectionHost() const { return host_; }
  Connector& connector() { return *connector_; }

  // A new unregistered session for the address, on this directory's host.
  std::shared_ptr<Session> NewSession(const std::string& ip, int port) const;
  // Makes `connection` the session's connection and maps the session under its id and address.
  void Register(const std::shared_ptr<Session>& session, std::shared_ptr<Interface::IConnection> connection);
  // As Register, under the connection id only: a session of its caller's own, which no connect
  // to the address is handed and which leaves the address to the session that has it.
  void RegisterPrivate(const std::shared_ptr<Session>& session, std::shared_ptr<Interface::IConnection> connection);
  // Removes the session's connection from the host (its pending requests are discarded) and the
  // session from both maps, where they still hold this very session.
  void Forget(const std::shared_ptr<Session>& session);

  std::shared_ptr<Session> FindSession(int64_t connectionId) override;
  // Opens a new connection to the session's address on the calling thread, makes it current and
  // re-keys the session; the address key keeps pointing at the same session.
  bool ReAllocateConnection(const std::shared_ptr<Session>& session) override;

  // Stops routing to sessions, abandons connect attempts and closes every connection, waiting
  // up to `wait` for the closes.
  void Shutdown(std::chrono::milliseconds wait);

  ConcurrentMap<int64_t, std::shared_ptr<Session>> IdSessionMap;
  ConcurrentMap<std::string, std::shared_ptr<Session>> IpSessionMap;

 private:
  SessionDirectory() = default;

  std::shared_ptr<Host> host_;
  std::unique_ptr<Connector> connector_;
  std::atomic<bool> closed_{false};
};

}  // namespace qv::Assets::Network
