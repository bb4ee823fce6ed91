/*
 * Ties sessions to connections for the code that runs on socket threads. Create builds the host,
 * the connector and the link from host back to directory; after that Register or RegisterPrivate
 * enters a session and Forget takes it out. ReAllocateConnection moves a session to a fresh
 * connection while its address key stays put. Shutdown sets closed_, after which FindSession and
 * ReAllocateConnection refuse, and the destructor runs it too.
 */
#include "net/session_directory.h"

#include "services/logging/qv_debug.h"

namespace qv::Assets::Network {

std::shared_ptr<SessionDirectory> SessionDirectory::Create(int socketBufferSize, int saeBufferSize, int timeoutMs) {
  // The constructor is private, which rules out std::make_shared.
  std::shared_ptr<SessionDirectory> directory(new SessionDirectory);
  directory->host_ = Host::Create(socketBufferSize, saeBufferSize, timeoutMs);
  directory->host_->SetSessionDirectory(directory);
  directory->connector_ = std::make_unique<Connector>(directory->host_, timeoutMs);
  return directory;
}

// Allows two seconds for the closes, or returns at once when Shutdown ran before.
SessionDirectory::~SessionDirectory() { Shutdown(std::chrono::seconds(2)); }

std::string SessionDirectory::ToKey(const std::string& ip, int port) { return ip + ":" + std::to_string(port); }

std::shared_ptr<Session> SessionDirectory::NewSession(const std::string& ip, int port) const {
  auto session = std::make_shared<Session>();
  session->set_Ip(ip);
  session->set_Port(port);
  session->set_Host(host_);
  return session;
}

void SessionDirectory::Register(const std::shared_ptr<Session>& session,
                                std::shared_ptr<Interface::IConnection> connection) {
  RegisterPrivate(session, std::move(connection));
  IpSessionMap.Set(ToKey(session->Ip(), session->Port()), session);
}

void SessionDirectory::RegisterPrivate(const std::shared_ptr<Session>& session,
                                       std::shared_ptr<Interface::IConnection> connection) {
  // Read before connection is moved into the session.
  const int64_t connectionId = connection->ConnectionId();
  session->set_Connection(std::move(connection));
  IdSessionMap.Set(connectionId, session);
}

void SessionDirectory::Forget(const std::shared_ptr<Session>& session) {
  if (std::shared_ptr<Interface::IConnection> connection = session->Connection()) {
    host_->RemoveConnection(connection->ConnectionId());
    IdSessionMap.TryRemove(connection->ConnectionId(), session);
  }
  IpSessionMap.TryRemove(ToKey(session->Ip(), session->Port()), session);
}

std::shared_ptr<Session> SessionDirectory::FindSession(int64_t connectionId) {
  if (closed_.load()) return nullptr;
  return IdSessionMap.TryGet(connectionId).value_or(nullptr);
}

bool SessionDirectory::ReAllocateConnection(const std::shared_ptr<Session>& session) {
  if (closed_.load() || !session || !session->AutoReAllocateConnect()) return false;
  // Taken before the swap, because its id must be unmapped afterwards.
  std::shared_ptr<Interface::IConnection> previous = session->Connection();
  std::shared_ptr<Interface::IConnection> connection = connector_->AllocateConnection(session->Ip(), session->Port());
  if (!connection) return false;
  const int64_t connectionId = connection->ConnectionId();
  // Mapped before it becomes current, so that nothing arriving on the new connection misses
  // the session.
  IdSessionMap.Set(connectionId, session);
  if (!session->ReplaceConnection(connection)) {
    // The session is disconnecting meanwhile: it keeps its end, and the new connection goes.
    IdSessionMap.TryRemove(connectionId, session);
    connection->BeginDisconnect(std::nullopt);
    return false;
  }
  // Until here both ids lead to the session; the old one goes only once the new connection is
  // current.
  if (previous) IdSessionMap.TryRemove(previous->ConnectionId(), session);
  QVDebug::LogWarning("Session ReAllocateConnection [" + std::to_string(connectionId) + "]", "QVDebug");
  return true;
}

void SessionDirectory::Shutdown(std::chrono::milliseconds wait) {
  // The first call does the work; a later or concurrent one returns at once, without waiting for
  // the closes.
  if (closed_.exchange(true)) return;
  connector_->Cancel();
  host_->Shutdown(wait);
}

}  // namespace qv::Assets::Network
