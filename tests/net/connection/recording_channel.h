// A connection host for tests that records every event a connection raises, with the order in
// which they came, and lets the test wait for them.
#pragma once

#include <asio/connect.hpp>
#include <asio/ip/tcp.hpp>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "engine/stress/stress.h"
#include "net/connection.h"
#include "net/socket_service.h"

namespace qvtest {

namespace net = qv::Assets::Network;

// Callbacks can come from several threads. Each is appended to events_ under mutex_, so an event's
// index is its place in the order, and the reading methods take the same lock.
class RecordingChannel final : public net::Interface::IConnectionChannel {
 public:
  // The callbacks fill this by position in braced lists, so changing the order of the fields means
  // changing those lists too.
  struct Event {
    enum Kind { Send, Message, Disconnected, Error } kind;
    int code = 0;  // send result
    // The request's id for Send, the response's id for Message, and 0 for the other kinds.
    int32_t messageId = 0;
    std::shared_ptr<net::Interface::IResponse> message;
    net::Interface::DisconnectReason reason;
    std::thread::id thread;
  };

  // The stress build's default is a few bytes, as the client's own.
  explicit RecordingChannel(int saeBufferSize = static_cast<int>(engine::IoChunk(8192)))
      : sae_buffer_size_(saeBufferSize), pool_(saeBufferSize) {}

  int SocketBufferSize() const override { return 8192; }
  // The pool is built with the same size, so the size reported here matches the buffers it hands
  // out.
  int SaeBufferSize() const override { return sae_buffer_size_; }
  net::ISocketAsyncEventArgsPool& SaePool() override { return pool_; }
  // The tests create connections directly with Connection::Create, so a call here is unexpected
  // and fails loudly.
  std::shared_ptr<net::Interface::IConnection> NewConnection(std::unique_ptr<asio::ip::tcp::socket>) override {
    throw std::logic_error("not used");
  }
  void RemoveConnection(int64_t) override {}
  void DisconnectAll() override {}

  void OnSendCallback(net::Interface::IConnection&, const std::shared_ptr<net::Interface::IRequest>& request,
                      int errorCode) override {
    Add({Event::Send, errorCode, request->MessageId(), nullptr, std::nullopt, std::this_thread::get_id()});
  }
  void OnMessageReceived(net::Interface::IConnection&,
                         const std::shared_ptr<net::Interface::IResponse>& response) override {
    Add({Event::Message, 0, response->MessageId(), response, std::nullopt, std::this_thread::get_id()});
  }
  void OnDisconnected(net::Interface::IConnection&, const net::Interface::DisconnectReason& reason) override {
    Add({Event::Disconnected, 0, 0, nullptr, reason, std::this_thread::get_id()});
  }
  // The error is stored in the optional reason field, so Error and Disconnected events are read
  // the same way.
  void OnConnectionError(net::Interface::IConnection&, const net::Interface::NetError& reason) override {
    Add({Event::Error, 0, 0, nullptr, reason, std::this_thread::get_id()});
  }

  // Returns a copy, so a test can walk through it while further events arrive.
  std::vector<Event> events() const {
    std::lock_guard lock(mutex_);
    return events_;
  }
  int Count(Event::Kind kind) const {
    std::lock_guard lock(mutex_);
    int n = 0;
    for (const Event& e : events_) n += e.kind == kind;
    return n;
  }
  // Counts from the channel's creation, not from this call: if three messages are already
  // recorded, waiting for three returns true at once. More than count also satisfies it, so an
  // exact number needs Count as well. Returns false on timeout.
  bool WaitFor(Event::Kind kind, int count, std::chrono::milliseconds timeout = std::chrono::seconds(10)) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] {
      int n = 0;
      for (const Event& e : events_) n += e.kind == kind;
      return n >= count;
    });
  }
  net::SocketAsyncEventArgsPool& pool() { return pool_; }

 private:
  void Add(Event e) {
    {
      std::lock_guard lock(mutex_);
      events_.push_back(std::move(e));
    }
    // Notified after the lock is released, so a woken waiter does not run straight into a held
    // mutex.
    changed_.notify_all();
  }

  int sae_buffer_size_;
  net::SocketAsyncEventArgsPool pool_;
  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  std::vector<Event> events_;
};

// A socket connected to 127.0.0.1:`port` on the client's socket context.
inline std::unique_ptr<asio::ip::tcp::socket> ConnectedSocket(uint16_t port) {
  auto socket = std::make_unique<asio::ip::tcp::socket>(net::SocketService::Context());
  // A blocking connect that throws on failure, so a returned socket is connected.
  socket->connect(asio::ip::tcp::endpoint(asio::ip::make_address("127.0.0.1"), port));
  socket->set_option(asio::ip::tcp::no_delay(true));
  return socket;
}

}  // namespace qvtest
