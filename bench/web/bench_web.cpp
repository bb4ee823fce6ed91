// Download throughput from a loopback server: a 50 MB body through the engine's web request
// (pumped frame after frame), against the curl command fetching the same body, the two in turns
// ("ratio": web request over curl; the command's process start is on curl's side).
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "engine/core/engine.h"
#include "engine/web/web_request.h"
#include "support/alternating.h"

namespace {

// 50 shifted left by 20 is 52,428,800 bytes; the served body, the size check and the byte count
// all rely on this value.
constexpr size_t kBodyBytes = 50u << 20;

class Server {
 public:
  Server() : body_(kBodyBytes, 'x') {
    server_.Get("/big", [this](const httplib::Request&, httplib::Response& res) {
      res.set_content(body_, "application/octet-stream");
    });
    // Binding happens before the thread starts, so Url() has the chosen port once the constructor
    // returns; the wait below holds the caller back until the server is running.
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~Server() {
    // Stopping makes listen_after_bind return, which lets the join finish; destroying a thread
    // that is still joinable would end the process.
    server_.stop();
    thread_.join();
  }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/big"; }

 private:
  std::string body_;
  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
};

// Built on first use and kept until exit, so repeated runs of the benchmark function share one
// server and one body.
Server& TheServer() {
  static Server server;
  return server;
}

void BM_Download(benchmark::State& state) {
  const std::string url = TheServer().Url();
  const std::string command = "curl -s -o /dev/null " + url;
  engine::Engine e;
  qvbench::Alternate(state,
                     {{"WebRequest",
                       [&](int64_t n) {
                         for (int64_t i = 0; i < n; ++i) {
                           auto request = engine::WebRequest::Get(url);
                           request->SendWebRequest();
                           while (!request->isDone()) e.Step(0);
                           // Comparing sizes catches a short body as well as a failed request.
                           if (request->downloadHandler()->data().size() != kBodyBytes)
                             state.SkipWithError(request->error().c_str());
                         }
                       }},
                      {"curl",
                       [&](int64_t n) {
                         for (int64_t i = 0; i < n; ++i)
                           if (std::system(command.c_str()) != 0) state.SkipWithError("curl failed");
                       }}},
                     1);
  // Counts one body for each side per iteration, 104,857,600 bytes, so the reported rate blends
  // both downloads.
  state.SetBytesProcessed(state.iterations() * 2 * static_cast<int64_t>(kBodyBytes));
}
BENCHMARK(BM_Download)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
