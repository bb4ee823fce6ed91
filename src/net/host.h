// The one owner of the socket client's connections and the receiver of all their events. It
// makes connections on connected sockets, registers every request with its callbacks and
// time-out before sending it, matches answers to requests by connection id and message id,
// routes broadcasts and drops to the session bound to the connection, and resends a failed
// request on a re-allocated connection while the request has resends left.
//
// Threads: Send runs on the caller's thread; events and the request callbacks they lead to run
// on the thread that reports the event (socket completion threads, or the caller for a send
// refused at once); time-outs run on the main thread. Made and held as a std::shared_ptr.
#pragma once

#include <asio/ip/tcp.hpp>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "net/concurrent_map.h"
#include "net/connection_interfaces.h"
#include "net/request_queue.h"
#include "net/socket_args.h"

namespace qv::Assets::Network {

class Session;

// The session layer as the host sees it; called from socket threads.
class ISessionDirectory {
 public:
  virtual ~ISessionDirectory() = default;
  // The session bound to the connection, or null.
  virtual std::shared_ptr<Session> FindSession(int64_t connectionId) = 0;
  // After a send failure: opens a new connection to the session's address and binds the session
  // to it. False when the session does not allow it or connecting fails.
  virtual bool ReAllocateConnection(const std::shared_ptr<Session>& session) = 0;
};

class Host final : public Interface::IConnectionChannel, public std::enable_shared_from_this<Host> {
 public:
  // The first connection gets id 1001.
  static constexpr int64_t kFirstConnectionIdBase = 1000;

  static std::shared_ptr<Host> Create(int socketBufferSize, int saeBufferSize, int timeout = 15000);

  int SocketBufferSize() const override { return SocketBufferSize_; }
  int SaeBufferSize() const override { return SaeBufferSize_; }
  ISocketAsyncEventArgsPool& SaePool() override { return SaePool_; }
  // Request time-out in milliseconds, counted in whole seconds of the UTC clock.
  int Timeout() const { return Timeout_.load(std::memory_order_relaxed); }
  void set_Timeout(int ms) { Timeout_.store(ms, std::memory_order_relaxed); }

  // Binds the session layer that this host routes broadcasts, drops and re-allocations to.
  void SetSessionDirectory(std::weak_ptr<ISessionDirectory> directory);

  // Sets no delay, linger off and the buffer sizes on `socket`, then makes a connection with the
  // next id. The caller starts its receive loop. Throws std::invalid_argument("socket") for null.
  std::shared_ptr<Interface::IConnection> NewConnection(std::unique_ptr<asio::ip::tcp::socket> socket) override;
  int64_t NextConnectionId() { return ++_connectionId; }
  // Forgets the connection and discards its pending requests without callbacks.
  void RemoveConnection(int64_t connectionId) override;
  // Starts the close, without a reason, of every connection.
  void DisconnectAll() override;
  // Registers `request` (answer, failure and time-out), then starts sending it on `conn`.
  void Send(const std::shared_ptr<Interface::IConnection>& conn, std::shared_ptr<Interface::IRequest> request,
            Interface::OnSendResponsedHandler onResponse, Interface::OnSendFailedHandler onFailed);
  // Closes every connection and waits up to `wait` until each has reported its close, so that no
  // socket event reaches an owner that has let the host go. True when all closes completed.
  bool Shutdown(std::chrono::milliseconds wait);

  void OnSendCallback(Interface::IConnection& conn, const std::shared_ptr<Interface::IRequest>& request,
                      int errorCode) override;
  void OnMessageReceived(Interface::IConnection& conn, const std::shared_ptr<Interface::IResponse>& response) override;
  void OnDisconnected(Interface::IConnection& conn, const Interface::DisconnectReason& reason) override;
  void OnConnectionError(Interface::IConnection& conn, const Interface::NetError& reason) override;

 private:
  Host(int socketBufferSize, int saeBufferSize, int timeout);
  std::shared_ptr<Session> FindSession(int64_t connectionId);
  // A connection went away: its session hears of it, or, when no session uses the connection any
  // longer, its pending requests fail with `code` (nobody else would ever end them).
  void ReportDrop(Interface::IConnection& conn, int code);

  std::atomic<int64_t> _connectionId{kFirstConnectionIdBase};
  std::shared_ptr<RequestQueue> _requestQueue;
  ConcurrentMap<int64_t, std::shared_ptr<Interface::IConnection>> _dict;
  std::atomic<int> Timeout_;
  int SocketBufferSize_;
  int SaeBufferSize_;
  SocketAsyncEventArgsPool SaePool_;

  std::mutex directory_mutex_;
  std::weak_ptr<ISessionDirectory> directory_;

  // Every connection made whose close has not completed yet, even when it was removed from the
  // map, so that Shutdown closes them all.
  std::mutex open_mutex_;
  std::condition_variable open_changed_;
  std::unordered_map<int64_t, std::weak_ptr<Interface::IConnection>> open_;
};

}  // namespace qv::Assets::Network
