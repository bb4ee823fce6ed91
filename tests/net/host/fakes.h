// Stand-ins for the host's neighbours: a connection that records what it is asked to send and
// reports a chosen send result, and a session directory whose re-allocations the test controls.
#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "net/connection_interfaces.h"
#include "net/host.h"
#include "net/session.h"

namespace qvtest {

namespace net = qv::Assets::Network;

class FakeConnection final : public net::Interface::IConnection {
 public:
  FakeConnection(int64_t id, net::Interface::IConnectionEvent& events) : id_(id), events_(events) {}

  int64_t ConnectionId() const override { return id_; }
  net::Utility::DateTime LatestActiveTime() const override { return {}; }
  bool Active() const override { return active_; }
  int64_t ConnectTime() const override { return 0; }
  void set_ConnectTime(int64_t) override {}
  const asio::ip::tcp::endpoint& LocalEndPoint() const override { return endpoint_; }
  const asio::ip::tcp::endpoint& RemoteEndPoint() const override { return endpoint_; }
  // Records the request, then reports `sendResult` for it at once.
  void BeginSend(std::shared_ptr<net::Interface::IRequest> request) override {
    {
      std::lock_guard lock(mutex_);
      sent_.push_back({request, request->TryTimes()});
    }
    events_.OnSendCallback(*this, request, sendResult);
  }
  void BeginReceive() override {}
  void BeginDisconnect(net::Interface::DisconnectReason reason) override {
    if (active_.exchange(false)) events_.OnDisconnected(*this, reason);
  }

  struct Sent {
    std::shared_ptr<net::Interface::IRequest> request;
    int tryTimes;  // as it was when the send began
  };
  std::vector<Sent> sent() const {
    std::lock_guard lock(mutex_);
    return sent_;
  }

  std::atomic<int> sendResult{0};

 private:
  int64_t id_;
  net::Interface::IConnectionEvent& events_;
  std::atomic<bool> active_{true};
  asio::ip::tcp::endpoint endpoint_;
  mutable std::mutex mutex_;
  std::vector<Sent> sent_;
};

class FakeDirectory final : public net::ISessionDirectory {
 public:
  void Bind(int64_t connectionId, std::shared_ptr<net::Session> session) {
    std::lock_guard lock(mutex_);
    bound_[connectionId] = std::move(session);
  }
  std::shared_ptr<net::Session> FindSession(int64_t connectionId) override {
    std::lock_guard lock(mutex_);
    auto it = bound_.find(connectionId);
    return it == bound_.end() ? nullptr : it->second;
  }
  // Counts the call; when allowed, moves the session to the connection `makeConnection` gives.
  bool ReAllocateConnection(const std::shared_ptr<net::Session>& session) override {
    ++reallocations;
    if (!allow || !makeConnection) return false;
    std::shared_ptr<net::Interface::IConnection> next = makeConnection();
    const int64_t previous = session->Connection()->ConnectionId();
    if (!session->ReplaceConnection(next)) return false;
    std::lock_guard lock(mutex_);
    bound_.erase(previous);
    bound_[next->ConnectionId()] = session;
    return true;
  }

  std::atomic<bool> allow{false};
  std::atomic<int> reallocations{0};
  std::function<std::shared_ptr<net::Interface::IConnection>()> makeConnection;

 private:
  std::mutex mutex_;
  std::map<int64_t, std::shared_ptr<net::Session>> bound_;
};

}  // namespace qvtest
