// One connected TCP socket driven by asynchronous operations: packets go out one after another
// through the send queue, in chunks of the host's buffer size, through pooled args; one receive
// loop gathers whole answer frames and hands each decoded message to the host; the connection
// closes at most once and reports the close and every failure to its host.
//
// Threads: BeginSend runs on the caller's thread, and so does the start of the first chunk when
// nothing was in flight; completions run on the socket completion threads. The send side (item
// in flight, send args) belongs to the thread holding the item in flight, the receive side
// (receive args, carry-over) to the thread handling the current receive.
#pragma once

#include <asio/ip/tcp.hpp>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>

#include "net/connection_interfaces.h"
#include "net/frame_reader.h"
#include "net/packet_queue.h"
#include "net/request_protocol.h"

namespace qv::Assets::Network {

class Connection final : public Interface::IConnection, public std::enable_shared_from_this<Connection> {
 public:
  // Takes two args from the channel's pool. Throws std::invalid_argument("socket") for a null
  // socket and std::invalid_argument("channel") for a null channel.
  static std::shared_ptr<Connection> Create(int64_t connectionId, std::unique_ptr<asio::ip::tcp::socket> socket,
                                            std::shared_ptr<Interface::IConnectionChannel> channel);
  ~Connection() override;

  int64_t ConnectionId() const override { return ConnectionId_; }
  Utility::DateTime LatestActiveTime() const override;
  bool Active() const override { return _active.load(std::memory_order_acquire) == 1; }
  int64_t ConnectTime() const override { return ConnectTime_.load(std::memory_order_relaxed); }
  void set_ConnectTime(int64_t ms) override { ConnectTime_.store(ms, std::memory_order_relaxed); }
  const asio::ip::tcp::endpoint& LocalEndPoint() const override { return LocalEndPoint_; }
  const asio::ip::tcp::endpoint& RemoteEndPoint() const override { return RemoteEndPoint_; }
  void BeginSend(std::shared_ptr<Interface::IRequest> request) override;
  void BeginReceive() override;
  void BeginDisconnect(Interface::DisconnectReason reason) override;

 private:
  struct ReceiveSink;
  Connection(int64_t connectionId, std::unique_ptr<asio::ip::tcp::socket> socket,
             std::shared_ptr<Interface::IConnectionChannel> channel);

  // Send side.
  void SendPacketInternal(SendingItem item);
  void SendNextChunk();
  void StartSend();
  void SendAsyncCompleted(const std::error_code& ec, size_t transferred);
  void ReportSend(SendingItem& item, int errorCode);
  void FreeSend();
  // Receive side.
  void ReceiveInternal();
  void ReceiveAsyncCompleted(const std::error_code& ec, size_t transferred);
  void FreeReceive();
  // Closing.
  void DisconnectInternal(Interface::DisconnectReason reason);
  void DisconnectAsyncCompleted(const Interface::DisconnectReason& reason);
  void FreeSendQueue();
  void Touch();
  template <class F>
  void Guarded(const char* where, F&& completion);

  std::atomic<int32_t> _active{1};
  std::atomic<int64_t> _latestActiveTime;  // DateTime ticks; both sides stamp it
  int _messageBufferSize;
  std::shared_ptr<Interface::IConnectionChannel> _host;
  std::unique_ptr<asio::ip::tcp::socket> _socket;
  // asio sockets are not safe for concurrent use: initiations, shutdown and close take turns,
  // so that a close never races an operation starting on another thread.
  std::mutex _socketMutex;
  std::unique_ptr<SocketAsyncEventArgs> _saeSend;
  std::unique_ptr<SocketAsyncEventArgs> _saeReceive;
  std::optional<SendingItem> _currentItem;
  PacketQueue _sendingQueue;
  FrameReader _reader;
  std::atomic<int32_t> _isReceiving{0};
  RequestProtocol _requestProtocol;
  int64_t ConnectionId_;
  std::atomic<int64_t> ConnectTime_{0};
  asio::ip::tcp::endpoint LocalEndPoint_;
  asio::ip::tcp::endpoint RemoteEndPoint_;
};

}  // namespace qv::Assets::Network
