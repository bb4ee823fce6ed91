/*
 * Opens TCP sockets and turns them into receiving connections through the host, either on the
 * calling thread or on a thread per attempt. For an asynchronous connect the caller's thread
 * resolves the address, RunAttempt starts the operation and waits, and ConnectCompleted handles
 * the socket's answer. Both work on one shared Attempt and settle it through Claim under its
 * mutex, so a result, a time-out and a cancellation cannot each report. User handlers run after
 * that mutex is released. Cancel takes over the list of attempts and joins their threads.
 */
#include "net/connector.h"

#include <asio/ip/unicast.hpp>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <stdexcept>

#include "net/constants.h"
#include "net/date_time_ex.h"
#include "net/host.h"
#include "net/logger.h"
#include "net/socket_service.h"
#include "services/logging/qv_debug.h"

namespace qv::Assets::Network {

using Utility::DateTimeEx;

namespace {
int64_t NowMs() { return DateTimeEx::ToMillisecondsSinceEpoch(DateTimeEx::UtcNow()); }
}  // namespace

// One asynchronous connect: the connect thread waits on it, the completion settles it, and the
// first outcome wins.
struct Connector::Attempt {
  std::shared_ptr<Host> host;
  asio::ip::tcp::endpoint endpoint;
  int ttl = 0;
  int timeoutMs = 0;
  OnConnected onSuccess;
  OnConnectFailed onFailed;

  std::mutex mutex;
  std::condition_variable settled;
  std::unique_ptr<asio::ip::tcp::socket> socket;  // until the connection takes it
  int64_t startMs = 0;
  bool reported = false;  // an outcome went out, or the attempt was abandoned
  bool cancelled = false;
  bool finished = false;  // the connect thread is done and may be joined

  // Under `mutex`: claims the one outcome of the attempt; false when it is taken.
  bool Claim() {
    if (reported || cancelled) return false;
    reported = true;
    return true;
  }
  // Under `mutex`.
  void CloseSocket() {
    // The error-code overload keeps close from throwing. The pointer is null before the socket is
    // made and after a connection has taken it.
    std::error_code ignored;
    if (socket) socket->close(ignored);
  }
};

Connector::Connector(std::shared_ptr<Host> host, int defaultTimeoutMs)
    : host_(std::move(host)), default_timeout_ms_(defaultTimeoutMs) {}

Connector::~Connector() { Cancel(); }

std::vector<asio::ip::address> Connector::SystemResolve(const std::string& host) {
  std::vector<asio::ip::address> out;
  asio::ip::tcp::resolver resolver(SocketService::Context());
  std::error_code ec;
  // The empty service name asks for no port; only the addresses are kept, and Parse adds the port
  // itself.
  auto results = resolver.resolve(host, "", ec);
  if (ec) return out;
  for (const auto& entry : results) out.push_back(entry.endpoint().address());
  return out;
}

void Connector::SetResolver(Resolver resolver) {
  std::lock_guard lock(resolver_mutex_);
  resolver_ = std::move(resolver);
}

void Connector::ApplyTtl(asio::ip::tcp::socket& socket, int ttl) {
  if (ttl == 0) return;
  // The hop limit is raised to at least 32 and capped at 255: 10 becomes 32, 64 stays 64 and 300
  // becomes 255.
  socket.set_option(asio::ip::unicast::hops(std::min(255, std::max(ttl, 32))));
}

std::optional<asio::ip::tcp::endpoint> Connector::Parse(const std::string& host, int port) const {
  if (port < 0 || port > 65535) return std::nullopt;
  const auto tcpPort = static_cast<unsigned short>(port);
  std::error_code ec;
  // A numeric address is tried first, so it needs no name lookup.
  asio::ip::address numeric = asio::ip::make_address(host, ec);
  if (!ec) return asio::ip::tcp::endpoint(numeric, tcpPort);
  Resolver resolver;
  {
    // The resolver is copied out under the lock and called without it, so a slow lookup does not
    // block SetResolver.
    std::lock_guard lock(resolver_mutex_);
    resolver = resolver_;
  }
  std::vector<asio::ip::address> addresses = resolver ? resolver(host) : SystemResolve(host);
  if (addresses.empty()) return std::nullopt;
  return asio::ip::tcp::endpoint(addresses.front(), tcpPort);
}

// Every step reports failure by throwing a standard exception, so one handler covers a bad
// address, a refused connect and a failed set-up. A socket not yet handed over is closed as its
// owner unwinds.
std::shared_ptr<Interface::IConnection> Connector::AllocateConnection(const std::string& ip, int port) {
  try {
    std::optional<asio::ip::tcp::endpoint> endpoint = Parse(ip, port);
    if (!endpoint) throw std::invalid_argument("ip or port invalid");
    auto socket = std::make_unique<asio::ip::tcp::socket>(SocketService::Context());
    socket->open(endpoint->protocol());
    ApplyTtl(*socket, Ttl());
    socket->connect(*endpoint);
    std::shared_ptr<Interface::IConnection> connection = host_->NewConnection(std::move(socket));
    connection->BeginReceive();
    return connection;
  } catch (const std::exception&) {
    QVDebug::LogError("Can't connect to " + ip + ":" + std::to_string(port), "QVDebug");
    return nullptr;
  }
}

void Connector::AllocateConnectionAsync(const std::string& ip, int port, OnConnected onSuccess,
                                        OnConnectFailed onFailed, int overTime) {
  std::optional<asio::ip::tcp::endpoint> endpoint = Parse(ip, port);
  if (!endpoint) throw std::invalid_argument("ip or port invalid");
  if (!onSuccess) throw std::invalid_argument("onSuccess is null");
  if (!onFailed) throw std::invalid_argument("onFailed is null");
  auto attempt = std::make_shared<Attempt>();
  attempt->host = host_;
  attempt->endpoint = *endpoint;
  attempt->ttl = Ttl();
  // Only 0 selects the default; other values are used as given.
  attempt->timeoutMs = overTime == 0 ? default_timeout_ms_ : overTime;
  attempt->onSuccess = std::move(onSuccess);
  attempt->onFailed = std::move(onFailed);

  std::lock_guard lock(attempts_mutex_);
  // Threads of attempts that have ended are joined here, so the list stays short.
  std::erase_if(attempts_, [](auto& entry) {
    bool done;
    {
      std::lock_guard attemptLock(entry.first->mutex);
      done = entry.first->finished;
    }
    if (done) entry.second.join();
    return done;
  });
  // The thread holds its own reference to the attempt, and RunAttempt is static, so neither
  // depends on the list entry staying in place. The entry is added under the list lock, so a later
  // Cancel finds it.
  attempts_.emplace_back(attempt, std::thread([attempt] { RunAttempt(attempt); }));
}

void Connector::RunAttempt(const std::shared_ptr<Attempt>& attempt) {
  // The mutex is held until wait_for releases it. A connect that completes at once therefore
  // blocks in ConnectCompleted until the socket and start time are in place.
  std::unique_lock lock(attempt->mutex);
  attempt->startMs = NowMs();
  int failure = 0;
  try {
    attempt->socket = std::make_unique<asio::ip::tcp::socket>(SocketService::Context());
    attempt->socket->open(attempt->endpoint.protocol());
    ApplyTtl(*attempt->socket, attempt->ttl);
    attempt->socket->async_connect(attempt->endpoint,
                                   [attempt](const std::error_code& ec) { ConnectCompleted(attempt, ec); });
    attempt->settled.wait_for(lock, std::chrono::milliseconds(attempt->timeoutMs),
                              [&] { return attempt->reported || attempt->cancelled; });
    // Claim succeeds here only when the wait ran out with no result and no cancellation. Otherwise
    // failure stays 0 and this thread reports nothing.
    if (attempt->Claim()) failure = Constants::ErrorCode_02;
  } catch (const std::exception&) {
    if (attempt->Claim()) failure = Constants::ErrorCode_01;
  }
  // A late completion finds the outcome taken; closing makes it come at once.
  if (failure != 0 || attempt->cancelled) attempt->CloseSocket();
  attempt->finished = true;
  lock.unlock();
  if (failure != 0) attempt->onFailed(failure);
}

void Connector::ConnectCompleted(const std::shared_ptr<Attempt>& attempt, const std::error_code& ec) {
  std::unique_lock lock(attempt->mutex);
  // A completion arriving after a time-out or Cancel stops here; the reference in its handler has
  // kept the attempt alive until now.
  if (!attempt->Claim()) return;
  std::shared_ptr<Interface::IConnection> connection;
  if (ec) {
    attempt->CloseSocket();
  } else {
    try {
      connection = attempt->host->NewConnection(std::move(attempt->socket));
      // The connect time is stored before receiving starts, so a handler of the first message can
      // already read it.
      connection->set_ConnectTime(NowMs() - attempt->startMs);
      connection->BeginReceive();
    } catch (const std::exception& e) {
      Utility::Logger::Default().LogError("{0}", Utility::LogArgs(e.what()));
      // A connection that was made but could not start receiving is closed, then dropped, so that
      // the null pointer below selects the failure branch.
      if (connection) connection->BeginDisconnect(std::nullopt);
      connection.reset();
      attempt->CloseSocket();
    }
  }
  lock.unlock();
  // The outcome was recorded under the mutex, so the connect thread either sees it before waiting
  // or is woken here.
  attempt->settled.notify_all();
  if (connection) {
    attempt->onSuccess(std::move(connection));
  } else {
    // With an error code the connect itself failed (1); without one, setting up the connection
    // threw (3).
    attempt->onFailed(ec ? Constants::ErrorCode_01 : Constants::ErrorCode_03);
  }
}

void Connector::Cancel() {
  std::vector<std::pair<std::shared_ptr<Attempt>, std::thread>> attempts;
  {
    std::lock_guard lock(attempts_mutex_);
    // Swapping the list out lets the joins run without the list lock.
    attempts.swap(attempts_);
  }
  for (auto& [attempt, thread] : attempts) {
    {
      // The flag is set under the attempt's mutex so the waiting thread cannot miss it, and the
      // lock is released before the join because that thread needs it to wake. An attempt that has
      // already claimed its outcome still delivers it.
      std::lock_guard lock(attempt->mutex);
      attempt->cancelled = true;
    }
    attempt->settled.notify_all();
    thread.join();
  }
}

}  // namespace qv::Assets::Network
