/*
 * Turns connect requests into sessions and keeps the bookkeeping in a SessionDirectory, which
 * holds the maps by id and by address. A blocking connect registers its session on the calling
 * thread. An asynchronous one goes from the connector's callback through TaskFactory's queue, so
 * that creating the session, registering it and calling the caller's handler happen together in
 * one main-thread action. The engine callbacks tick the registered sessions, begin their
 * disconnect on quit and shut the directory down at the end.
 */
#include "net/session_manager.h"

#include <stdexcept>

#include "engine/core/engine.h"
#include "engine/core/facades.h"
#include "engine/core/scene_singleton.h"
#include "net/constants.h"
#include "net/task_factory.h"

namespace qv::Assets::Network {

using Utility::TaskFactory;

SessionManager* SessionManager::Instance() {
  SessionManager* manager = engine::SceneSingleton<SessionManager>::Get("SessionManager");
  // Runs on every call, not just the first, because asynchronous results are dropped when no
  // TaskFactory lives to queue them. It throws std::logic_error off the main thread or outside
  // play mode, and so does this method.
  TaskFactory::Initialize();
  return manager;
}

SessionManager* SessionManager::Live() { return engine::SceneSingleton<SessionManager>::Live(); }

bool SessionManager::TryConnect(const std::string& ip, int port, std::shared_ptr<Session>& session) {
  if (std::optional<std::shared_ptr<Session>> existing = directory_->IpSessionMap.TryGet(ToKey(ip, port))) {
    session = *existing;
    return true;
  }
  session = directory_->NewSession(ip, port);
  std::shared_ptr<Interface::IConnection> connection = AllocateConnection(ip, port);
  if (!connection) return false;
  directory_->Register(session, std::move(connection));
  return true;
}

void SessionManager::TryConnectAsync(const std::string& ip, int port, OnConnectSucceeded onSuccess,
                                     OnConnectFailed onFailed, int overTime) {
  // Checked here, in the caller's stack. An empty handler would otherwise throw only inside the
  // queued action, after the session was registered, and end as a log line.
  if (!onSuccess) throw std::invalid_argument("onSuccess is null");
  if (std::optional<std::shared_ptr<Session>> existing = directory_->IpSessionMap.TryGet(ToKey(ip, port))) {
    onSuccess(*existing);
    return;
  }
  ConnectAsync(ip, port, std::move(onSuccess), std::move(onFailed), overTime, true);
}

void SessionManager::ConnectPrivateAsync(const std::string& ip, int port, OnConnectSucceeded onSuccess,
                                         OnConnectFailed onFailed, int overTime) {
  if (!onSuccess) throw std::invalid_argument("onSuccess is null");
  ConnectAsync(ip, port, std::move(onSuccess), std::move(onFailed), overTime, false);
}

void SessionManager::ConnectAsync(const std::string& ip, int port, OnConnectSucceeded onSuccess,
                                  OnConnectFailed onFailed, int overTime, bool shared) {
  // Failures go through the main-thread queue even when they are found before ConnectAsync
  // returns, so onFailed never runs inside the caller's own call.
  auto fail = [onFailed](int code) {
    if (onFailed) TaskFactory::QueueOnMainThread([onFailed, code] { onFailed(code); });
  };
  // Held weakly so that a connect still in progress does not keep the directory alive after its
  // manager. The queued action locks it again when it runs.
  std::weak_ptr<SessionDirectory> directory = directory_;
  try {
    directory_->connector().AllocateConnectionAsync(
        ip, port,
        [directory, ip, port, onSuccess, shared](std::shared_ptr<Interface::IConnection> connection) {
          TaskFactory::QueueOnMainThread([directory, ip, port, onSuccess, shared, connection] {
            std::shared_ptr<SessionDirectory> live = directory.lock();
            if (!live) {
              connection->BeginDisconnect(std::nullopt);  // its manager is gone
              return;
            }
            std::shared_ptr<Session> session = live->NewSession(ip, port);
            // Registration comes before onSuccess, so the handler can already find the session by
            // its connection id.
            if (shared) {
              live->Register(session, connection);
            } else {
              live->RegisterPrivate(session, connection);
            }
            onSuccess(session);
          });
        },
        fail, overTime);
  } catch (const std::invalid_argument&) {
    fail(Constants::ErrorCode_05);  // the address does not resolve
  }
}

void SessionManager::TryDisConnect(const std::shared_ptr<Session>& session) {
  if (!session) return;
  // The pointer is fetched once into a local, so the null test and the call use the same
  // connection.
  if (std::shared_ptr<Interface::IConnection> connection = session->Connection())
    connection->BeginDisconnect(std::nullopt);
}

void SessionManager::Destroy(const std::shared_ptr<Session>& session) {
  if (session) directory_->Forget(session);
}

void SessionManager::Close() {
  for (const auto& session : directory_->IdSessionMap.Values()) TryDisConnect(session);
}

bool SessionManager::TryGetSession(int64_t connectionId, std::shared_ptr<Session>& session) const {
  // Overwrites the caller's pointer in either case: it is null when the result is false.
  session = directory_->FindSession(connectionId);
  return session != nullptr;
}

void SessionManager::Awake() {
  engine::SceneSingleton<SessionManager>::Set(this);
  engine::DontDestroyOnLoad(gameObject());
}

void SessionManager::Update() {
  // At most one clock read per frame; the sessions are ticked once a second.
  const double now = engine::Time::realtimeSinceStartup();
  // The interval counts from the last tick, without catching up. After a tick at 10.0, a frame at
  // 10.9 returns and one at 11.2 ticks, which makes 12.2 the next earliest time. A five-second
  // stall gives one tick.
  if (now - _lastUpdateTime < 1.0) return;
  _lastUpdateTime = now;
  for (const auto& session : directory_->IdSessionMap.Values()) session->Update();
}

void SessionManager::OnApplicationQuit() { Close(); }

void SessionManager::OnDestroy() {
  engine::SceneSingleton<SessionManager>::Release(this);
  directory_->Shutdown(std::chrono::milliseconds(kCloseWaitMs));
}

}  // namespace qv::Assets::Network
