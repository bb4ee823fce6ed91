// The completion threads of the socket client: one process-wide asio context that a few
// threads run for the life of the process. Sockets of any host may outlive the host that made
// them, so the context never goes away.
#pragma once

#include <asio/io_context.hpp>

namespace qv::Assets::Network {

class SocketService {
 public:
  // Completion threads that run the context.
  static constexpr int kThreads = 2;

  // The context every socket of the client is made on; its threads start on first use.
  static asio::io_context& Context();
};

}  // namespace qv::Assets::Network
