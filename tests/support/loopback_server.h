// A real HTTP server on 127.0.0.1 for the web tests, on a thread of its own. Register the
// routes, then Start(); the destructor releases stalled handlers, stops and joins.
#pragma once

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace qvtest {

class LoopbackServer {
 public:
  LoopbackServer() = default;
  ~LoopbackServer() {
    released_ = true;
    if (thread_.joinable()) {
      server_.stop();
      thread_.join();
    }
  }
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  httplib::Server& routes() { return server_; }

  void Start() {
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // stop() does nothing before the accept loop runs, so let it get there first.
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
  int port() const { return port_; }

  // For handlers that must hang: returns once the server is being torn down.
  void StallUntilReleased() const {
    while (!released_) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }

 private:
  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  std::atomic<bool> released_{false};
};

}  // namespace qvtest
