/*
 * Serves all connections from one asio context run by a single thread. Each accepted socket gets a
 * Peer whose input piles up until whole frames can be cut out, recorded and handed to a handler,
 * and whose replies pass through a queue written one piece at a time. A peer's buffers belong to
 * that thread, so calls from elsewhere are posted to it. Handlers, records and counters are shared
 * with the tests under one mutex, and a version number wakes waiting tests.
 */
#include "net/support/game_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <asio/error.hpp>
#include <asio/post.hpp>
#include <asio/steady_timer.hpp>
#include <asio/write.hpp>
#include <future>
#include <stdexcept>

#include "services/compression/gzip_codec.h"

namespace qvtest {

using qv::Assets::Network::AppendBytes;
using qv::Assets::Network::AppendInt32LE;
using qv::Assets::Network::ReadInt32LE;

namespace {
// Largest request frame the server accepts; anything bigger is treated as garbage.
constexpr int32_t kMaxRequestLength = 64 << 20;
}  // namespace

Bytes AnswerFrame(int32_t type, int32_t messageId, int32_t errorCode, int32_t commandId, const Bytes& data) {
  Bytes out;
  out.reserve(24 + data.size());
  // The prefix counts what follows it: five 4-byte fields and the data, so 3 data bytes give 23.
  // On the wire the message id precedes the type, unlike in the parameter list.
  AppendInt32LE(out, static_cast<int32_t>(20 + data.size()));
  AppendInt32LE(out, messageId);
  AppendInt32LE(out, type);
  AppendInt32LE(out, errorCode);
  AppendInt32LE(out, commandId);
  AppendInt32LE(out, static_cast<int32_t>(data.size()));
  AppendBytes(out, data);
  return out;
}

Bytes Gzip(const Bytes& data) { return qv::GzipCompress(data, qv::GzipHeaderFields{}); }

// --- Peer --------------------------------------------------------------------------------------

Peer::Peer(GameServer& server, asio::ip::tcp::socket socket, int index)
    : server_(server), socket_(std::move(socket)), index_(index) {
  socket_.set_option(asio::ip::tcp::no_delay(true));
}

void Peer::Write(Bytes bytes) {
  // Posted, so a handler's bytes are queued only after the handler has returned. The captured
  // pointer keeps the peer alive until then.
  asio::post(server_.context_, [self = shared_from_this(), bytes = std::move(bytes)]() mutable {
    self->outbox_.push_back(std::move(bytes));
    self->WriteMore();
  });
}

void Peer::WriteAfter(std::chrono::milliseconds delay, Bytes bytes) {
  auto timer = std::make_shared<asio::steady_timer>(server_.context_, delay);
  // The timer is held by its own callback, since destroying it would cancel the wait. The bytes
  // join the queue only on expiry, so anything written during the delay goes first.
  timer->async_wait([self = shared_from_this(), timer, bytes = std::move(bytes)](const std::error_code& ec) mutable {
    if (!ec) self->Write(std::move(bytes));
  });
}

void Peer::Close() {
  asio::post(server_.context_, [self = shared_from_this()] {
    self->closeWhenDrained_ = true;
    self->WriteMore();
  });
}

void Peer::Reset() {
  asio::post(server_.context_, [self = shared_from_this()] {
    std::error_code ignored;
    self->socket_.set_option(asio::socket_base::linger(true, 0), ignored);
    self->socket_.close(ignored);
    self->outbox_.clear();
  });
}

void Peer::ReadMore() {
  socket_.async_read_some(asio::buffer(readBuffer_), [self = shared_from_this()](const std::error_code& ec, size_t n) {
    if (ec == asio::error::eof) self->server_.PeerClosed();
    if (ec) return;
    self->inbox_.insert(self->inbox_.end(), self->readBuffer_, self->readBuffer_ + n);
    self->Consume();
    if (self->socket_.is_open()) self->ReadMore();
  });
}

// A read can bring part of a frame or several, so this loops over the complete ones and leaves the
// remainder in the inbox for the next read.
void Peer::Consume() {
  for (;;) {
    if (inbox_.size() < 4) return;
    const int32_t length = ReadInt32LE(inbox_.data());
    // 16 covers the four fixed fields after the prefix. Checking here keeps a negative length from
    // turning huge in the cast below.
    if (length < 16 || length > kMaxRequestLength) {
      Reset();
      return;
    }
    if (inbox_.size() < 4 + static_cast<size_t>(length)) return;
    const uint8_t* body = inbox_.data() + 4;
    ClientFrame frame;
    frame.peer = index_;
    frame.messageId = ReadInt32LE(body);
    frame.type = ReadInt32LE(body + 4);
    frame.commandId = ReadInt32LE(body + 8);
    const int32_t dataLength = ReadInt32LE(body + 12);
    if (dataLength < 0 || dataLength > length - 16) {
      Reset();
      return;
    }
    frame.data.assign(body + 16, body + 16 + dataLength);
    // After the data may come a user id, a token length and a token. With a length of 40 and 10
    // data bytes, 14 remain: 8 for the two numbers and at most 6 for the token. Fewer than 8 leave
    // the frame unauthenticated.
    const int32_t rest = length - 16 - dataLength;
    if (rest >= 8) {
      const uint8_t* auth = body + 16 + dataLength;
      frame.authenticated = true;
      frame.userId = ReadInt32LE(auth);
      const int32_t tokenLength = std::clamp(ReadInt32LE(auth + 4), 0, rest - 8);
      frame.token.assign(reinterpret_cast<const char*>(auth + 8), static_cast<size_t>(tokenLength));
    }
    inbox_.erase(inbox_.begin(), inbox_.begin() + 4 + length);
    server_.Dispatch(*this, std::move(frame));
  }
}

// Keeps at most one write in flight: the flag turns away further calls, and each successful
// completion calls back in here until the queue is empty.
void Peer::WriteMore() {
  if (writing_) return;
  if (outbox_.empty()) {
    if (closeWhenDrained_ && socket_.is_open()) {
      std::error_code ignored;
      socket_.shutdown(asio::ip::tcp::socket::shutdown_send, ignored);
      socket_.close(ignored);
    }
    return;
  }
  size_t chunk;
  {
    std::lock_guard lock(server_.mutex_);
    chunk = server_.writeChunk_;
  }
  const Bytes& front = outbox_.front();
  const size_t left = front.size() - outboxOffset_;
  // A chunk of 0 sends the rest of the front buffer. With 4, a 10-byte buffer goes out as 4, 4 and
  // 2 bytes and is popped when the offset reaches 10. The size is read anew for each write, so a
  // change applies even mid-frame.
  const size_t n = chunk == 0 ? left : std::min(chunk, left);
  writing_ = true;
  // asio does not copy the bytes, so the front buffer must stay put until completion; appending to
  // a deque leaves it in place.
  asio::async_write(socket_, asio::buffer(front.data() + outboxOffset_, n),
                    [self = shared_from_this(), n](const std::error_code& ec, size_t) {
                      self->writing_ = false;
                      if (ec) {
                        self->outbox_.clear();
                        return;
                      }
                      self->outboxOffset_ += n;
                      if (self->outboxOffset_ == self->outbox_.front().size()) {
                        self->outbox_.pop_front();
                        self->outboxOffset_ = 0;
                      }
                      self->WriteMore();
                    });
}

// --- GameServer --------------------------------------------------------------------------------

GameServer::GameServer() : acceptor_(context_) {
  asio::ip::tcp::endpoint endpoint(asio::ip::make_address(host_), 0);
  acceptor_.open(endpoint.protocol());
  acceptor_.set_option(asio::socket_base::reuse_address(true));
  acceptor_.bind(endpoint);
  acceptor_.listen();
  port_ = acceptor_.local_endpoint().port();
  pingHandler_ = Pong;
  // The first accept must be pending before the thread starts, or run() would find no work and
  // return.
  Accept();
  thread_ = std::thread([this] { context_.run(); });
}

GameServer::~GameServer() {
  // Sockets are closed on the server thread, which may be using them. Peers are released after the
  // join but before the context their sockets depend on is destroyed.
  RunOnServer([this] {
    std::error_code ignored;
    acceptor_.close(ignored);
    for (auto& peer : peers_) peer->socket_.close(ignored);
  });
  context_.stop();
  thread_.join();
  peers_.clear();
}

void GameServer::Accept() {
  acceptor_.async_accept([this](const std::error_code& ec, asio::ip::tcp::socket socket) {
    if (ec) return;
    std::shared_ptr<Peer> peer;
    {
      std::lock_guard lock(mutex_);
      peer.reset(new Peer(*this, std::move(socket), static_cast<int>(peers_.size())));
      peers_.push_back(peer);
      ++version_;
    }
    changed_.notify_all();
    peer->ReadMore();
    Accept();
  });
}

void GameServer::Dispatch(Peer& peer, ClientFrame frame) {
  // The handler is copied under the lock and run outside it, so it may itself call On or Received
  // without deadlocking. Recording comes first, so a test that has got the answer also finds the
  // request.
  Handler handler;
  {
    std::lock_guard lock(mutex_);
    received_.push_back(frame);
    ++version_;
    if (frame.type == 0) {
      handler = pingHandler_;
    } else if (auto it = handlers_.find(frame.commandId); it != handlers_.end()) {
      handler = it->second;
    } else {
      handler = Echo;
    }
  }
  changed_.notify_all();
  // Registering an empty handler makes the server record the frame and stay silent, with no
  // fallback to Echo.
  if (handler) handler(peer, frame);
}

void GameServer::Echo(Peer& peer, const ClientFrame& frame) {
  peer.Write(AnswerFrame(3, frame.messageId, 0, frame.commandId, frame.data));
}

void GameServer::Pong(Peer& peer, const ClientFrame& frame) { peer.Write(AnswerFrame(1, frame.messageId, 0, 0, {})); }

void GameServer::On(int32_t commandId, Handler handler) {
  std::lock_guard lock(mutex_);
  handlers_[commandId] = std::move(handler);
}

void GameServer::OnPing(Handler handler) {
  std::lock_guard lock(mutex_);
  pingHandler_ = std::move(handler);
}

void GameServer::SetWriteChunk(size_t bytes) {
  std::lock_guard lock(mutex_);
  writeChunk_ = bytes;
}

std::vector<ClientFrame> GameServer::Received() const {
  std::lock_guard lock(mutex_);
  return received_;
}

int GameServer::ReceivedCount(int32_t commandId) const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(std::count_if(received_.begin(), received_.end(),
                                        [&](const ClientFrame& f) { return f.type != 0 && f.commandId == commandId; }));
}

int GameServer::Accepted() const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(peers_.size());
}

int GameServer::ClosedByClient() const {
  std::lock_guard lock(mutex_);
  return closedByClient_;
}

void GameServer::PeerClosed() {
  std::lock_guard lock(mutex_);
  ++closedByClient_;
  ++version_;
  changed_.notify_all();
}

std::shared_ptr<Peer> GameServer::PeerAt(int index) const {
  std::lock_guard lock(mutex_);
  return index >= 0 && index < static_cast<int>(peers_.size()) ? peers_[static_cast<size_t>(index)] : nullptr;
}

bool GameServer::WaitUntil(const std::function<bool()>& predicate, std::chrono::milliseconds timeout) const {
  const auto end = std::chrono::steady_clock::now() + timeout;
  std::unique_lock lock(mutex_);
  for (;;) {
    // The version is taken before the predicate runs. If it is 5 and a frame arrives meanwhile, it
    // becomes 6 and the wait below returns at once, so the wake-up is not lost.
    const uint64_t seen = version_;
    lock.unlock();
    if (predicate()) return true;  // outside the lock: predicates may call back into the server
    lock.lock();
    if (!changed_.wait_until(lock, end, [&] { return version_ != seen; })) {
      lock.unlock();
      return predicate();
    }
  }
}

// Must not be called from a handler: the server thread would wait for work that only it can run.
void GameServer::RunOnServer(const std::function<void()>& work) {
  std::promise<void> done;
  asio::post(context_, [&] {
    work();
    done.set_value();
  });
  done.get_future().wait();
}

// --- FullBacklogListener -----------------------------------------------------------------------

FullBacklogListener::FullBacklogListener() {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
  socklen_t size = sizeof address;
  if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
      ::listen(listener_, 0) != 0 || ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size) != 0)
    throw std::runtime_error("FullBacklogListener: cannot listen");
  port_ = ntohs(address.sin_port);
  // A backlog of 0 holds one connection that is never accepted; every later connect hangs.
  filler_ = ::socket(AF_INET, SOCK_STREAM, 0);
  // getsockname has put the chosen port into the address, so this connects to the listener itself;
  // the kernel completes the handshake without an accept.
  if (filler_ < 0 || ::connect(filler_, reinterpret_cast<sockaddr*>(&address), size) != 0)
    throw std::runtime_error("FullBacklogListener: cannot fill the backlog");
}

FullBacklogListener::~FullBacklogListener() {
  if (filler_ >= 0) ::close(filler_);
  if (listener_ >= 0) ::close(listener_);
}

}  // namespace qvtest
