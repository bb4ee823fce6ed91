// Opens TCP connections to game servers for the session manager: numeric addresses and name
// resolution, blocking connects, and asynchronous connects that each run on a short-lived
// thread of their own with a time-out. Thread-safe.
#pragma once

#include <asio/ip/tcp.hpp>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "net/connection_interfaces.h"

namespace qv::Assets::Network {

class Host;

class Connector {
 public:
  // The addresses of a host name in the resolver's order; empty when it does not resolve. Runs
  // on the thread that connects.
  using Resolver = std::function<std::vector<asio::ip::address>(const std::string& host)>;
  using OnConnected = std::function<void(std::shared_ptr<Interface::IConnection>)>;
  using OnConnectFailed = std::function<void(int errorCode)>;

  // `defaultTimeoutMs` replaces an asynchronous connect's time-out of 0.
  Connector(std::shared_ptr<Host> host, int defaultTimeoutMs);
  // Cancel().
  ~Connector();
  Connector(const Connector&) = delete;
  Connector& operator=(const Connector&) = delete;

  // The operating system's resolver.
  static std::vector<asio::ip::address> SystemResolve(const std::string& host);
  // Replaces the resolver (tests use a table of their own).
  void SetResolver(Resolver resolver);
  // When not 0, the IP time-to-live of every new socket, clamped to 32..255.
  int Ttl() const { return ttl_.load(); }
  void set_Ttl(int ttl) { ttl_.store(ttl); }
  // The time-to-live rule on one socket: nothing for 0, else min(255, max(ttl, 32)).
  static void ApplyTtl(asio::ip::tcp::socket& socket, int ttl);

  // `host` as a numeric IPv4 or IPv6 address, else its first resolved address, with `port`;
  // none for a name that does not resolve or a port outside 0..65535. Blocks while resolving.
  std::optional<asio::ip::tcp::endpoint> Parse(const std::string& host, int port) const;
  // Connects on the calling thread, makes the host's connection and starts its receive loop;
  // null (logged as "Can't connect to {0}:{1}") when the address gives no end point or
  // connecting fails.
  std::shared_ptr<Interface::IConnection> AllocateConnection(const std::string& ip, int port);
  // Resolves on the calling thread, then connects on a new thread that waits up to `overTime`
  // milliseconds. Exactly one outcome per attempt, on a socket or connect thread: the connection
  // (receiving), or 1 (connect failed), 2 (time-out) or 3 (setting up the connection failed).
  // Throws std::invalid_argument for an address without end point ("ip or port invalid") and
  // for a null handler ("onSuccess is null", "onFailed is null").
  void AllocateConnectionAsync(const std::string& ip, int port, OnConnected onSuccess, OnConnectFailed onFailed,
                               int overTime);
  // Abandons the attempts under way (they report nothing) and joins their threads.
  void Cancel();

 private:
  struct Attempt;
  static void RunAttempt(const std::shared_ptr<Attempt>& attempt);
  static void ConnectCompleted(const std::shared_ptr<Attempt>& attempt, const std::error_code& ec);

  std::shared_ptr<Host> host_;
  int default_timeout_ms_;
  std::atomic<int> ttl_{0};
  mutable std::mutex resolver_mutex_;
  Resolver resolver_;
  std::mutex attempts_mutex_;
  std::vector<std::pair<std::shared_ptr<Attempt>, std::thread>> attempts_;
};

}  // namespace qv::Assets::Network
