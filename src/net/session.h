// One logical link of the scripts to one game server address. It numbers the requests sent on
// it, attaches the player's user id and token, hands every answer, failure, broadcast and
// disconnect back on the main thread, keeps the link alive with automatic pings and ends it
// when the server has gone silent. Sessions are made, registered and forgotten by the session
// manager and held as std::shared_ptr.
//
// Threads: scripts call everything on the main thread; the host calls TriggerBroadcast,
// TriggerDisconnectEvent and the request handlers from socket threads, and those only queue
// steps for the main thread. The automatic-ping state belongs to the main thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "net/bytes.h"
#include "net/connection_interfaces.h"
#include "net/handler_list.h"
#include "net/messages.h"
#include "net/request_queue.h"
#include "services/queue/callback.h"

namespace qv::Assets::Network {

class Host;

class Session : public std::enable_shared_from_this<Session> {
 public:
  // Tags that make each handler type distinct from other callbacks of the same shape.
  struct OnSendResponseTag;
  struct OnSendFailedTag;
  struct OnBroadcastTag;
  struct OnDisconnectedTag;
  // The server answered a request with error code 0; `data` is the answer's payload.
  using OnSendResponse = Callback<void(int messageId, const Bytes& data), OnSendResponseTag>;
  // The request failed: the server's non-zero error code, or a local code of Constants.
  using OnSendFailed = Callback<void(int messageId, int errorCode), OnSendFailedTag>;
  // The server pushed a broadcast on this session's connection.
  using OnBroadcast = Callback<void(int commandId, const Bytes& data), OnBroadcastTag>;
  // The session's connection went away: 1 closed locally, 2 connection error, 3 ended for a
  // reason (closed by the server, a socket error) or ping overtime.
  using OnDisconnected = Callback<void(int errorCode), OnDisconnectedTag>;

  enum class SessionErrorType { SET_NONE = 1, SET_ERROR = 2, SET_OVERTIME = 3 };

  // Waiting limit of the blocking Ping().
  static constexpr int kBlockingPingWaitMs = 30'000;

  Session();

  HandlerList<OnBroadcast> OnBroadcastEvent;
  HandlerList<OnDisconnected> OnDisconnectedEvent;

  // Credentials copied into every later Request(commandId, ...). Main thread.
  void SetAuth(int32_t userId, std::string token);
  // Sends a request with the next message id, `retryTimes` resends allowed, and the session's
  // credentials; returns the message id. Either callback may be empty. A session without a
  // connection fails the request with 14 (refused like a closed send queue). Main thread.
  int Request(int32_t commandId, Bytes data, int32_t retryTimes, OnSendResponse onResponse, OnSendFailed onFailed);
  // Sends a ready-made request under the next message id, with its own retries and credentials.
  int Request(std::shared_ptr<Interface::IRequest> request, OnSendResponse onResponse, OnSendFailed onFailed);
  // Sends a ping with the next message id and no resends; `onResponse` gets the Pong and
  // `onError` the failure code, on the main thread.
  void SendPing(Interface::OnSendResponsedHandler onResponse, Interface::OnSendFailedHandler onError);
  // The automatic ping: sends one when AutoPingTime has passed since the last send, and ends the
  // link (code 3) when nothing was heard for 2 x AutoPingTime + 10 seconds. Main thread.
  void Update();
  // A ping that blocks the calling thread until its answer (a Pong with error code 0 or less),
  // a failure, or kBlockingPingWaitMs. For threads other than the main thread.
  bool Ping();

  void RegisterBroadcastHandler(OnBroadcast handler) { OnBroadcastEvent.Replace(std::move(handler)); }
  void UnregistedBroadcastHandler() { OnBroadcastEvent.Clear(); }
  void RegisterDisconnectHandler(OnDisconnected handler) { OnDisconnectedEvent.Replace(std::move(handler)); }
  void UnregistedDisconnectedHandler() { OnDisconnectedEvent.Clear(); }

  // Seconds between automatic pings; 0 turns them off. Main thread.
  float AutoPingTime() const { return AutoPingTime_; }
  void set_AutoPingTime(float seconds) { AutoPingTime_ = seconds; }
  // Lets the host open a new connection to the same address after a send failure. Any thread.
  bool AutoReAllocateConnect() const { return AutoReAllocateConnect_.load(std::memory_order_relaxed); }
  void set_AutoReAllocateConnect(bool on) { AutoReAllocateConnect_.store(on, std::memory_order_relaxed); }
  // True while the session has a connection and that connection is active.
  bool Active() const;
  // Atomically takes the next message id; the first of a session is 1.
  int32_t NextMessageId() { return ++_messageId; }

  // The current connection; a re-allocation replaces it from a socket thread. Any thread.
  std::shared_ptr<Interface::IConnection> Connection() const;
  void set_Connection(std::shared_ptr<Interface::IConnection> connection);
  // The host, the address and the credentials: set on the main thread by the session manager
  // when it makes the session (the credentials also by SetAuth); socket threads only read the
  // host and the address.
  const std::shared_ptr<Network::Host>& Host() const { return Host_; }
  void set_Host(std::shared_ptr<Network::Host> host) { Host_ = std::move(host); }
  const std::string& Ip() const { return Ip_; }
  void set_Ip(std::string ip) { Ip_ = std::move(ip); }
  int32_t Port() const { return Port_; }
  void set_Port(int32_t port) { Port_ = port; }
  int32_t UserId() const { return UserId_; }
  void set_UserId(int32_t id) { UserId_ = id; }
  const std::string& Token() const { return Token_; }
  void set_Token(std::string token) { Token_ = std::move(token); }

  // From the host, on a socket thread: the server pushed `broadcast` on this session's connection.
  void TriggerBroadcast(std::shared_ptr<Interface::IResponse> broadcast);
  // From the host, on a socket thread: connection `connectionId` went away with `errorCode`.
  // When it is the session's current connection, the disconnect handling is queued (once per
  // session) and the result is true; false when the session has moved to another connection.
  bool TriggerDisconnectEvent(int64_t connectionId, int errorCode);
  // From a re-allocation, on a socket thread: makes `connection` current unless the session is
  // already disconnecting (then false).
  bool ReplaceConnection(std::shared_ptr<Interface::IConnection> connection);

 private:
  void SendRequest(std::shared_ptr<Interface::IRequest> request, OnSendResponse onResponse, OnSendFailed onFailed);
  void Send(const std::shared_ptr<Interface::IRequest>& request, Interface::OnSendResponsedHandler onResponse,
            Interface::OnSendFailedHandler onFailed);
  void HandleDisconnect(int errorCode);
  static double Now();

  std::shared_ptr<Network::Host> Host_;
  mutable std::mutex connection_mutex_;
  std::shared_ptr<Interface::IConnection> Connection_;  // guarded by connection_mutex_
  bool disconnecting_ = false;                          // guarded by connection_mutex_
  std::string Ip_;
  int32_t Port_ = 0;
  int32_t UserId_ = 0;
  std::string Token_;
  std::atomic<int32_t> _messageId{0};
  float AutoPingTime_ = 0;
  std::atomic<bool> AutoReAllocateConnect_{false};
  double _lastSendPingTime = 0;
  double _lastPingTime;
  bool _isPingOverTime = false;
};

}  // namespace qv::Assets::Network
