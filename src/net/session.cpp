/*
 * Sends numbered requests over the current connection and brings their results back to the main
 * thread. Both Request overloads go through SendRequest, which, like SendPing and Ping, ends in
 * Send and so in the host. Results return through handlers that queue main-thread tasks, except in
 * the blocking Ping, whose handlers wake its waiter directly. Update compares two time stamps,
 * last send and last sign of life, to decide on pings and on ending a silent link. A disconnect
 * takes two steps: TriggerDisconnectEvent claims it under the connection lock, then
 * HandleDisconnect finishes it on the main thread.
 */
#include "net/session.h"

#include <chrono>
#include <condition_variable>

#include "engine/core/engine.h"
#include "net/constants.h"
#include "net/host.h"
#include "net/session_manager.h"
#include "net/task_factory.h"

namespace qv::Assets::Network {

using Interface::IResponse;
using Interface::MessageType;
using Utility::TaskFactory;

// The silence limit counts from creation, not from 0, so a new session is not overdue at its first
// Update.
Session::Session() : _lastPingTime(Now()) {}

double Session::Now() {
  engine::Engine* e = engine::Engine::TryCurrent();
  return e != nullptr ? e->realtimeSinceStartup() : 0;
}

void Session::SetAuth(int32_t userId, std::string token) {
  UserId_ = userId;
  Token_ = std::move(token);
}

int Session::Request(int32_t commandId, Bytes data, int32_t retryTimes, OnSendResponse onResponse,
                     OnSendFailed onFailed) {
  auto request = std::make_shared<Network::Request>(NextMessageId(), commandId, std::move(data), retryTimes);
  request->set_UserId(UserId_);
  request->set_Token(Token_);
  SendRequest(request, std::move(onResponse), std::move(onFailed));
  return request->MessageId();
}

int Session::Request(std::shared_ptr<Interface::IRequest> request, OnSendResponse onResponse, OnSendFailed onFailed) {
  const int32_t messageId = NextMessageId();
  // Overwrites whatever id the request carried; the local copy is returned because the request is
  // moved away next.
  request->set_MessageId(messageId);
  SendRequest(std::move(request), std::move(onResponse), std::move(onFailed));
  return messageId;
}

void Session::SendRequest(std::shared_ptr<Interface::IRequest> request, OnSendResponse onResponse,
                          OnSendFailed onFailed) {
  _lastSendPingTime = Now();  // pushes the next automatic ping back
  const int32_t messageId = request->MessageId();
  // Captured by both handlers, which keeps the session alive for as long as they exist.
  auto self = shared_from_this();
  // Both handlers only queue: the script callback runs at a later drain on the main thread.
  Send(
      request,
      [self, request, onResponse = std::move(onResponse)](const std::shared_ptr<IResponse>& response) {
        TaskFactory::QueueOnMainThread([self, request, onResponse, response] {
          self->_lastPingTime = Now();
          if (onResponse) onResponse(request->MessageId(), response->Data());
        });
      },
      [self, messageId, onFailed = std::move(onFailed)](int errorCode) {
        TaskFactory::QueueOnMainThread([self, messageId, onFailed, errorCode] {
          // A failure restarts the silence window just as an answer does.
          self->_lastPingTime = Now();
          if (onFailed) onFailed(messageId, errorCode);
        });
      });
}

void Session::SendPing(Interface::OnSendResponsedHandler onResponse, Interface::OnSendFailedHandler onError) {
  auto ping = std::make_shared<Network::Ping>(NextMessageId(), 0);
  Send(
      ping,
      [onResponse = std::move(onResponse)](const std::shared_ptr<IResponse>& response) {
        TaskFactory::QueueOnMainThread([onResponse, response] {
          if (onResponse) onResponse(response);
        });
      },
      [onError = std::move(onError)](int code) {
        TaskFactory::QueueOnMainThread([onError, code] {
          if (onError) onError(code);
        });
      });
}

void Session::Send(const std::shared_ptr<Interface::IRequest>& request, Interface::OnSendResponsedHandler onResponse,
                   Interface::OnSendFailedHandler onFailed) {
  // One snapshot serves both the check and the send, even if a re-allocation swaps the connection
  // in between.
  std::shared_ptr<Interface::IConnection> connection = Connection();
  if (!connection || !Host_) {
    // Never connected: refused like a send on a closed queue.
    if (onFailed) onFailed(Constants::ErrorCode_14);
    return;
  }
  Host_->Send(connection, request, std::move(onResponse), std::move(onFailed));
}

void Session::Update() {
  if (!Active() || AutoPingTime_ == 0) return;
  const double now = Now();
  auto self = shared_from_this();
  // With an interval of 5, a ping goes out once 5 seconds have passed since the last request or
  // automatic ping. The stamp starts at 0, so an active session first updated 60 seconds after
  // startup with nothing sent pings at once.
  if (now >= _lastSendPingTime + AutoPingTime_) {
    _lastSendPingTime = now;
    SendPing(
        [self](const std::shared_ptr<IResponse>& response) {
          if (response->MessageType() == MessageType::Pong) self->_lastPingTime = Now();
        },
        [self](int) { self->_lastPingTime = Now(); });
  }
  // With an interval of 5 the limit is 2 x 5 + 10 = 20 seconds without a refresh of _lastPingTime.
  if (now >= _lastPingTime + 2.0 * AutoPingTime_ + 10.0) {
    // Raised before the disconnect so that HandleDisconnect reports 3 whatever code the close
    // brings.
    _isPingOverTime = true;
    SessionManager::TryDisConnect(self);
  }
}

bool Session::Ping() {
  struct Outcome {
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    bool ok = false;
  };
  // Shared with the handlers, since an answer may come after the wait has given up and this call
  // has returned.
  auto outcome = std::make_shared<Outcome>();
  auto finish = [outcome](bool ok) {
    std::lock_guard lock(outcome->mutex);
    if (!outcome->finished) {
      outcome->finished = true;
      outcome->ok = ok;
    }
    outcome->done.notify_all();
  };
  Send(
      std::make_shared<Network::Ping>(NextMessageId(), 0),
      [finish](const std::shared_ptr<IResponse>& response) {
        finish(response->MessageType() == MessageType::Pong && response->ErrorCode() <= 0);
      },
      [finish](int) { finish(false); });
  // Locked only after Send returns: without a connection, Send calls the failure handler on this
  // thread, and finish takes the same mutex.
  std::unique_lock lock(outcome->mutex);
  // The predicate catches a result that arrived before the wait began and ignores spurious
  // wake-ups.
  outcome->done.wait_for(lock, std::chrono::milliseconds(kBlockingPingWaitMs), [&] { return outcome->finished; });
  return outcome->finished && outcome->ok;
}

bool Session::Active() const {
  std::shared_ptr<Interface::IConnection> connection = Connection();
  return connection && connection->Active();
}

std::shared_ptr<Interface::IConnection> Session::Connection() const {
  std::lock_guard lock(connection_mutex_);
  return Connection_;
}

void Session::set_Connection(std::shared_ptr<Interface::IConnection> connection) {
  std::lock_guard lock(connection_mutex_);
  Connection_ = std::move(connection);
}

bool Session::ReplaceConnection(std::shared_ptr<Interface::IConnection> connection) {
  std::lock_guard lock(connection_mutex_);
  // Tested under the lock TriggerDisconnectEvent uses, so a new connection cannot replace one
  // whose end is already claimed.
  if (disconnecting_) return false;
  Connection_ = std::move(connection);
  return true;
}

void Session::TriggerBroadcast(std::shared_ptr<IResponse> broadcast) {
  TaskFactory::QueueOnMainThread([self = shared_from_this(), broadcast = std::move(broadcast)] {
    if (self->OnBroadcastEvent.Empty()) return;  // dropped, and the link is not refreshed
    self->_lastPingTime = Now();
    self->OnBroadcastEvent.Invoke(broadcast->CommandId(), broadcast->Data());
  });
}

bool Session::TriggerDisconnectEvent(int64_t connectionId, int errorCode) {
  {
    std::lock_guard lock(connection_mutex_);
    // A session moved from connection 7 to 9 answers false for 7, so a late close of the old
    // connection does not end it.
    if (!Connection_ || Connection_->ConnectionId() != connectionId) return false;
    if (disconnecting_) return true;  // a connection error and its close: reported once
    disconnecting_ = true;
  }
  TaskFactory::QueueOnMainThread([self = shared_from_this(), errorCode] { self->HandleDisconnect(errorCode); });
  return true;
}

void Session::HandleDisconnect(int errorCode) {
  // Turns Update into a no-op for the ended link.
  AutoPingTime_ = 0;
  if (_isPingOverTime) {
    errorCode = Constants::ErrorCode_03;
    _isPingOverTime = false;
  }
  // Forgotten before the handlers run, so that a handler connecting again gets a new session.
  if (SessionManager* manager = SessionManager::Live(); manager && manager->ConnectionHost() == Host_)
    manager->Destroy(shared_from_this());
  // The lists are cleared only after this call; broadcast tasks still queued then find an empty
  // list and are dropped.
  OnDisconnectedEvent.Invoke(errorCode);
  OnBroadcastEvent.Clear();
  OnDisconnectedEvent.Clear();
}

}  // namespace qv::Assets::Network
