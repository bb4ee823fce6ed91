// A game server on 127.0.0.1 for the socket client's tests and benchmarks. It reads the client's
// request frames, answers by command id (echo by default, pongs to pings), and can misbehave as
// real networks and servers do: delayed answers, broadcasts, gzip-compressed answers, writes cut
// into 1-byte pieces, several frames in one write, malformed frames, stalls, closes mid-frame.
// It runs on a thread of its own; handlers run there, everything else is callable from any
// thread.
#pragma once

#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "net/bytes.h"

namespace qvtest {

using qv::Assets::Network::Bytes;

// One request frame as the server read it.
struct ClientFrame {
  int32_t messageId = 0;
  int32_t type = 0;
  int32_t commandId = 0;
  Bytes data;
  bool authenticated = false;
  int32_t userId = 0;
  std::string token;
  int peer = 0;  // index of the connection it came on, from 0 in accept order
};

// The bytes of an answer frame (server to client).
Bytes AnswerFrame(int32_t type, int32_t messageId, int32_t errorCode, int32_t commandId, const Bytes& data);
// `data` as one gzip member (header flags 0).
Bytes Gzip(const Bytes& data);

class GameServer;

// One accepted connection.
class Peer : public std::enable_shared_from_this<Peer> {
 public:
  int index() const { return index_; }
  // Queues `bytes` to be written after everything queued before, in writes of the server's
  // write chunk size.
  void Write(Bytes bytes);
  // Like Write, after `delay`.
  void WriteAfter(std::chrono::milliseconds delay, Bytes bytes);
  // Closes the connection once everything queued has been written.
  void Close();
  // Closes at once with a reset (linger 0), dropping what is queued.
  void Reset();

 private:
  friend class GameServer;
  Peer(GameServer& server, asio::ip::tcp::socket socket, int index);
  void ReadMore();
  void Consume();
  void WriteMore();

  GameServer& server_;
  asio::ip::tcp::socket socket_;
  int index_;
  Bytes inbox_;
  uint8_t readBuffer_[16384];
  std::deque<Bytes> outbox_;  // server thread only
  size_t outboxOffset_ = 0;
  bool writing_ = false;
  bool closeWhenDrained_ = false;
};

class GameServer {
 public:
  // What the server does with a frame: whatever the handler writes on the peer.
  using Handler = std::function<void(Peer& peer, const ClientFrame& frame)>;

  GameServer();
  ~GameServer();
  GameServer(const GameServer&) = delete;
  GameServer& operator=(const GameServer&) = delete;

  uint16_t port() const { return port_; }
  const std::string& host() const { return host_; }

  // The handler of request frames with `commandId` (default: echo the data in a type-3 answer).
  void On(int32_t commandId, Handler handler);
  // The handler of pings (default: a pong with the ping's id).
  void OnPing(Handler handler);
  // Size of each write (default: everything queued at once); 1 cuts every frame into bytes.
  void SetWriteChunk(size_t bytes);

  // Frames received so far, in arrival order.
  std::vector<ClientFrame> Received() const;
  int ReceivedCount(int32_t commandId) const;
  int Accepted() const;
  // Connections the client ended (their read reached the end of the stream).
  int ClosedByClient() const;
  // The peer with `index`, once accepted (null before).
  std::shared_ptr<Peer> PeerAt(int index) const;
  // Waits until `predicate` holds, looking again whenever the server accepts or receives
  // something, or until `timeout` passed; returns the predicate's last result.
  bool WaitUntil(const std::function<bool()>& predicate,
                 std::chrono::milliseconds timeout = std::chrono::milliseconds(5000)) const;
  // Runs `work` on the server thread and waits for it.
  void RunOnServer(const std::function<void()>& work);

  // Standard replies.
  static void Echo(Peer& peer, const ClientFrame& frame);
  static void Pong(Peer& peer, const ClientFrame& frame);

 private:
  friend class Peer;
  void Accept();
  void Dispatch(Peer& peer, ClientFrame frame);
  void PeerClosed();

  asio::io_context context_;
  asio::ip::tcp::acceptor acceptor_;
  std::string host_ = "127.0.0.1";
  uint16_t port_ = 0;
  std::thread thread_;

  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  std::map<int32_t, Handler> handlers_;
  Handler pingHandler_;
  size_t writeChunk_ = 0;  // 0: whole
  uint64_t version_ = 0;   // counts accepts, received frames and closes, for WaitUntil
  int closedByClient_ = 0;
  std::vector<ClientFrame> received_;
  std::vector<std::shared_ptr<Peer>> peers_;
};

// A listener whose accept queue is full: connects to it neither succeed nor fail until the
// client gives up, which is how connect time-outs are tested without leaving the machine.
class FullBacklogListener {
 public:
  FullBacklogListener();
  ~FullBacklogListener();
  uint16_t port() const { return port_; }

 private:
  int listener_ = -1;
  int filler_ = -1;
  uint16_t port_ = 0;
};

}  // namespace qvtest
