/*
 * Runs one TCP connection with asynchronous reads and writes and reports the results to its host
 * channel. Requests are built into packets, queued and written one at a time from a fixed buffer,
 * while a separate read loop feeds a reader whose decoded messages go to the host. Reads, writes,
 * shutdown and close are started under _socketMutex, and host callbacks run outside it. Read and
 * write failures and an end of stream lead to BeginDisconnect, which shuts the socket down and
 * posts the rest of the close. Each pending operation holds a shared pointer, so the connection
 * lives until its completion has run.
 */
#include "net/connection.h"

#include <asio/post.hpp>
#include <cstring>
#include <exception>
#include <stdexcept>

#include "net/constants.h"
#include "net/logger.h"

namespace qv::Assets::Network {

using Interface::DisconnectReason;
using Interface::NetError;
using Utility::DateTime;
using Utility::DateTimeEx;
using Utility::Logger;

namespace {

NetError SocketError(const std::error_code& ec) { return {NetError::Kind::Socket, ec.value(), ec.message()}; }
// An orderly close by the peer carries no system error, so the code is 0 and the text tells the
// reason.
NetError PeerClosed() { return {NetError::Kind::Socket, 0, "the server closed the stream"}; }
NetError Raised(const std::exception& e) { return {NetError::Kind::Raised, 0, e.what()}; }

void LogSocketError(const std::error_code& ec) { Logger::Default().LogError("{0}", Utility::LogArgs(ec.message())); }

}  // namespace

// Frame gathering of one receive, with the connection's steps around each decode.
struct Connection::ReceiveSink {
  Connection& c;
  void BeforeDecode() { c.Touch(); }
  void OnMessage(const std::shared_ptr<Interface::IResponse>& message) { c._host->OnMessageReceived(c, message); }
  void OnProtocolError(const std::exception& e) {
    NetError error = Raised(e);
    // The host gets the error before it is moved into the close, which may leave it empty.
    c._host->OnConnectionError(c, error);
    c.BeginDisconnect(std::move(error));
  }
};

std::shared_ptr<Connection> Connection::Create(int64_t connectionId, std::unique_ptr<asio::ip::tcp::socket> socket,
                                               std::shared_ptr<Interface::IConnectionChannel> channel) {
  if (!socket) throw std::invalid_argument("socket");
  if (!channel) throw std::invalid_argument("channel");
  return std::shared_ptr<Connection>(new Connection(connectionId, std::move(socket), std::move(channel)));
}

// Members are initialised in their declaration order, not in the order listed here.
// _messageBufferSize has to stay declared before _host, because it reads channel before the move
// empties it, and before _reader, which takes its value.
Connection::Connection(int64_t connectionId, std::unique_ptr<asio::ip::tcp::socket> socket,
                       std::shared_ptr<Interface::IConnectionChannel> channel)
    : _latestActiveTime(DateTimeEx::UtcNow().Ticks),
      _messageBufferSize(channel->SaeBufferSize()),
      _host(std::move(channel)),
      _socket(std::move(socket)),
      _sendingQueue([this](SendingItem item) { SendPacketInternal(std::move(item)); }),
      _reader(static_cast<size_t>(_messageBufferSize)),
      ConnectionId_(connectionId) {
  // The peer may already be gone; with ec the endpoint calls then give a default endpoint instead
  // of throwing.
  std::error_code ec;
  LocalEndPoint_ = _socket->local_endpoint(ec);
  RemoteEndPoint_ = _socket->remote_endpoint(ec);
  _saeSend = _host->SaePool().Acquire();
  _saeReceive = _host->SaePool().Acquire();
}

Connection::~Connection() {
  // Args still held when the last reference goes (a connection that never closed) go home too.
  if (_saeSend) _host->SaePool().Release(std::move(_saeSend));
  if (_saeReceive) _host->SaePool().Release(std::move(_saeReceive));
}

DateTime Connection::LatestActiveTime() const {
  return {_latestActiveTime.load(std::memory_order_relaxed), Utility::DateTimeKind::Utc};
}

// Relaxed order is enough because the tick count stands alone: no other data is published through
// it.
void Connection::Touch() { _latestActiveTime.store(DateTimeEx::UtcNow().Ticks, std::memory_order_relaxed); }

template <class F>
void Connection::Guarded(const char* where, F&& completion) {
  // Nothing may escape into the completion thread; a completion that failed halfway leaves its
  // side in no known state, so the connection closes.
  try {
    completion();
  } catch (const std::exception& e) {
    Logger::Default().LogError("{0}: {1}", Utility::LogArgs(where, e.what()));
    BeginDisconnect(Raised(e));
  }
}

// --- sending -----------------------------------------------------------------------------------

void Connection::BeginSend(std::shared_ptr<Interface::IRequest> request) {
  SendingItem item{request, _requestProtocol.Build(*request)};
  // A refused item is reported here, on the caller's stack, so its request still gets a callback.
  if (!_sendingQueue.TrySend(item)) ReportSend(item, Constants::ErrorCode_14);
}

void Connection::SendPacketInternal(SendingItem item) {
  _currentItem = std::move(item);
  SendNextChunk();
}

void Connection::SendNextChunk() {
  Interface::IPacket& packet = *_currentItem->Packet;
  const Bytes& payload = packet.Payload();
  const size_t sent = static_cast<size_t>(packet.SentSize());
  const size_t chunk = static_cast<size_t>(std::min(_messageBufferSize, _saeSend->BufferSize()));
  // Takes what is left or one buffer's worth, whichever is smaller: 10000 bytes with a 4096-byte
  // buffer go out as 4096, 4096 and 1808.
  const int n = static_cast<int>(std::min(payload.size() - sent, chunk));
  std::memcpy(_saeSend->Buffer(), payload.data() + sent, static_cast<size_t>(n));
  _saeSend->SetBuffer(0, n);
  StartSend();
}

void Connection::StartSend() {
  try {
    std::lock_guard lock(_socketMutex);
    _socket->async_write_some(
        asio::buffer(_saeSend->Buffer() + _saeSend->Offset(), static_cast<size_t>(_saeSend->Count())),
        [self = shared_from_this()](const std::error_code& ec, size_t n) {
          self->Guarded("send completion", [&] { self->SendAsyncCompleted(ec, n); });
        });
  } catch (const std::exception& e) {
    NetError error = Raised(e);
    // Unwinding has already released the lock, so BeginDisconnect can take _socketMutex itself.
    BeginDisconnect(error);
    // Moved out first, because FreeSend resets _currentItem and the report still needs the
    // request.
    SendingItem item = std::move(*_currentItem);
    FreeSend();
    ReportSend(item, Constants::ErrorCode_03);
    _host->OnConnectionError(*this, error);
  }
}

void Connection::SendAsyncCompleted(const std::error_code& ec, size_t transferred) {
  if (ec) {
    // No connection-error event: the close reports the failure.
    BeginDisconnect(SocketError(ec));
    SendingItem item = std::move(*_currentItem);
    FreeSend();
    ReportSend(item, Constants::ErrorCode_13);
    return;
  }
  Interface::IPacket& packet = *_currentItem->Packet;
  packet.set_SentSize(packet.SentSize() + static_cast<int32_t>(transferred));
  const int n = static_cast<int>(transferred);
  if (n < _saeSend->Count()) {
    // A short write goes on with the rest of the buffer: 1000 of 4096 bytes written leave offset
    // 1000 and count 3096.
    _saeSend->SetBuffer(_saeSend->Offset() + n, _saeSend->Count() - n);
    StartSend();
    return;
  }
  if (!packet.IsSent()) {
    SendNextChunk();
    return;
  }
  SendingItem item = std::move(*_currentItem);
  _currentItem.reset();
  ReportSend(item, Constants::ErrorCode_Sucessful);
  // A refusal means that the queue was closed during this send; FreeSendQueue then left the args
  // alone, so they go back here.
  if (!_sendingQueue.TrySendNext()) FreeSend();
}

void Connection::ReportSend(SendingItem& item, int errorCode) {
  if (errorCode != 0) {
    item.Packet->set_SentSize(0);
  } else {
    Touch();
  }
  _host->OnSendCallback(*this, item.Request, errorCode);
}

void Connection::FreeSend() {
  _currentItem.reset();
  if (_saeSend) _host->SaePool().Release(std::move(_saeSend));
}

// --- receiving ---------------------------------------------------------------------------------

void Connection::BeginReceive() {
  int32_t expected = 0;
  // The flag goes from 0 to 1 once, so a second call cannot start another read into the same
  // buffer.
  if (_isReceiving.compare_exchange_strong(expected, 1)) ReceiveInternal();
}

void Connection::ReceiveInternal() {
  try {
    std::lock_guard lock(_socketMutex);
    _socket->async_read_some(
        asio::buffer(_saeReceive->Buffer() + _saeReceive->Offset(), static_cast<size_t>(_saeReceive->Count())),
        [self = shared_from_this()](const std::error_code& ec, size_t n) {
          self->Guarded("receive completion", [&] { self->ReceiveAsyncCompleted(ec, n); });
        });
  } catch (const std::exception& e) {
    NetError error = Raised(e);
    BeginDisconnect(error);
    FreeReceive();
    _host->OnConnectionError(*this, error);
  }
}

void Connection::ReceiveAsyncCompleted(const std::error_code& ec, size_t transferred) {
  if (ec == asio::error::eof || (!ec && transferred == 0)) {
    // A close by the server always has a reason.
    BeginDisconnect(PeerClosed());
    FreeReceive();
    return;
  }
  if (ec) {
    BeginDisconnect(SocketError(ec));
    FreeReceive();
    return;
  }
  ReceiveSink sink{*this};
  _reader.Process(ByteSegment(_saeReceive->Buffer() + _saeReceive->Offset(), transferred), sink);
  // Reads on even if the sink has begun a disconnect; the shutdown or close then ends the read,
  // and its completion frees the receive side.
  ReceiveInternal();
}

void Connection::FreeReceive() {
  if (_saeReceive) _host->SaePool().Release(std::move(_saeReceive));
  _reader.Release();
}

// --- closing -----------------------------------------------------------------------------------

void Connection::BeginDisconnect(DisconnectReason reason) {
  int32_t expected = 1;
  // The change from 1 to 0 succeeds for one caller, so the close runs once and the first reason is
  // the one reported.
  if (_active.compare_exchange_strong(expected, 0, std::memory_order_acq_rel)) DisconnectInternal(std::move(reason));
}

void Connection::DisconnectInternal(DisconnectReason reason) {
  {
    std::lock_guard lock(_socketMutex);
    std::error_code ec;
    // This can fail when the peer has already gone; the error is only logged, because the close
    // must still follow.
    _socket->shutdown(asio::ip::tcp::socket::shutdown_both, ec);
    if (ec) LogSocketError(ec);
  }
  // The rest of the close runs as a completion, never on the stack that asked for it.
  asio::post(_socket->get_executor(), [self = shared_from_this(), reason = std::move(reason)] {
    self->Guarded("disconnect completion", [&] { self->DisconnectAsyncCompleted(reason); });
  });
}

void Connection::DisconnectAsyncCompleted(const DisconnectReason& reason) {
  {
    std::lock_guard lock(_socketMutex);
    std::error_code ec;
    // Closing cancels pending reads and writes. Their handlers still run, with an error, and free
    // their own side; the BeginDisconnect they call does nothing by then.
    _socket->close(ec);
    if (ec) LogSocketError(ec);
  }
  // The host hears of the close before the unsent requests come back with ErrorCode_04.
  _host->OnDisconnected(*this, reason);
  FreeSendQueue();
}

void Connection::FreeSendQueue() {
  PacketQueue::CloseResult closed = _sendingQueue.Close();
  if (closed.BeforeState == PacketQueue::CLOSED) return;
  for (SendingItem& item : closed.Items) ReportSend(item, Constants::ErrorCode_04);
  // With a send in flight the sending side frees itself when it finds the queue closed.
  if (closed.BeforeState == PacketQueue::IDLE) FreeSend();
}

}  // namespace qv::Assets::Network
