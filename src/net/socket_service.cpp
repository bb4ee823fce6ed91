/*
 * Builds the shared context on first use and starts its detached threads.
 */
#include "net/socket_service.h"

#include <asio/executor_work_guard.hpp>
#include <thread>

namespace qv::Assets::Network {

namespace {

struct Service {
  asio::io_context context{SocketService::kThreads};
  // Keeps run() from returning while no operation is pending, which would end the threads.
  // Declared after context because it is built from it.
  asio::executor_work_guard<asio::io_context::executor_type> work = asio::make_work_guard(context);

  Service() {
    for (int i = 0; i < SocketService::kThreads; ++i) std::thread([this] { context.run(); }).detach();
  }
};

}  // namespace

asio::io_context& SocketService::Context() {
  static Service* service = new Service;  // lives for the whole process, like its threads
  return service->context;
}

}  // namespace qv::Assets::Network
