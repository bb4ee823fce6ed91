// The socket client against the loopback test server: round-trip latency through the whole
// path (Session -> Host -> Connection -> server -> main-thread queue -> callback) next to a
// plain blocking client, throughput with 1,000 requests in flight next to a raw asio client
// pipelining the same frames, answer decoding, and the frame cost of an idle session manager.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <asio/read.hpp>
#include <asio/write.hpp>
#include <chrono>
#include <memory>
#include <vector>

#include "engine/core/engine.h"
#include "net/connector.h"
#include "net/frame_reader.h"
#include "net/host.h"
#include "net/request_protocol.h"
#include "net/session_manager.h"
#include "net/socket_service.h"
#include "net/support/game_server.h"
#include "net/task_factory.h"
#include "services/logging/qv_debug.h"

namespace {

using namespace qv::Assets::Network;
using Clock = std::chrono::steady_clock;

constexpr int32_t kCommand = 5;
const Bytes kPayload(64, 0x42);

// Median and 99th percentile of per-request times, in microseconds, as counters.
void ReportPercentiles(benchmark::State& state, std::vector<double>& micros) {
  if (micros.empty()) return;
  std::sort(micros.begin(), micros.end());
  state.counters["p50_us"] = micros[micros.size() / 2];
  state.counters["p99_us"] = micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];
}

// The client program's engine: frames on the real clock.
engine::EngineOptions RealClockOptions() {
  engine::EngineOptions options;
  options.clock = std::make_unique<engine::RealClock>();
  return options;
}

// An engine on the real clock with a connected session, as the client program has it.
struct ClientRig {
  engine::Engine engine{RealClockOptions()};
  SessionManager* manager = SessionManager::Instance();
  std::shared_ptr<Session> session;

  explicit ClientRig(const qvtest::GameServer& server) {
    engine.Tick();
    manager->TryConnect(server.host(), server.port(), session);
  }
  template <class F>
  void TickUntil(F&& done) {
    while (!done()) engine.Tick();
  }
};

// A request frame as the client sends it.
Bytes RequestFrame(int32_t messageId) {
  return RequestProtocol().Build(Request(messageId, kCommand, kPayload))->Payload();
}

// A socket with the options the host gives its own (no delay, `bufferSize` socket buffers), so
// that both sides of each comparison ride the same TCP settings.
std::unique_ptr<asio::ip::tcp::socket> RawSocket(const qvtest::GameServer& server,
                                                 int bufferSize = SessionManager::SocketBufferSize) {
  auto socket = std::make_unique<asio::ip::tcp::socket>(SocketService::Context());
  socket->connect(asio::ip::tcp::endpoint(asio::ip::make_address(server.host()), server.port()));
  socket->set_option(asio::ip::tcp::no_delay(true));
  socket->set_option(asio::socket_base::receive_buffer_size(bufferSize));
  socket->set_option(asio::socket_base::send_buffer_size(bufferSize));
  return socket;
}

// Reads one answer frame from a blocking socket.
void ReadAnswer(asio::ip::tcp::socket& socket, Bytes& buffer) {
  uint8_t head[4];
  asio::read(socket, asio::buffer(head));
  buffer.resize(static_cast<size_t>(ReadInt32LE(head)));
  asio::read(socket, asio::buffer(buffer));
}

void BM_SessionRoundTrip(benchmark::State& state) {
  qvtest::GameServer server;
  ClientRig rig(server);
  std::vector<double> micros;
  for (auto _ : state) {
    bool done = false;
    const auto start = Clock::now();
    rig.session->Request(
        kCommand, kPayload, 0, [&](int, const Bytes&) { done = true; }, nullptr);
    rig.TickUntil([&] { return done; });
    micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
  }
  ReportPercentiles(state, micros);
}
BENCHMARK(BM_SessionRoundTrip)->Unit(benchmark::kMicrosecond)->Iterations(20000);

void BM_BlockingClientRoundTrip(benchmark::State& state) {
  qvtest::GameServer server;
  auto socket = RawSocket(server);
  Bytes answer;
  std::vector<double> micros;
  int32_t id = 0;
  for (auto _ : state) {
    const Bytes frame = RequestFrame(++id);
    const auto start = Clock::now();
    asio::write(*socket, asio::buffer(frame));
    ReadAnswer(*socket, answer);
    micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
  }
  ReportPercentiles(state, micros);
}
BENCHMARK(BM_BlockingClientRoundTrip)->Unit(benchmark::kMicrosecond)->Iterations(20000);

constexpr int kInFlight = 1000;
constexpr int kPerRun = 20000;

// The throughput runs take the socket buffer size as their argument. With the client's own
// 8 KiB, loopback (whose segments are 64 KiB) stalls both clients alike at about one request
// per millisecond once the reader falls behind: the kernel holds back window updates smaller
// than a segment. 256 KiB buffers show the clients' own costs.
void BM_SessionThroughput(benchmark::State& state) {
  const int bufferSize = static_cast<int>(state.range(0));
  qvtest::GameServer server;
  engine::Engine e{RealClockOptions()};
  Utility::TaskFactory::Initialize();
  std::shared_ptr<Host> host = Host::Create(bufferSize, SessionManager::SaeBufferSize, SessionManager::SessionTimeout);
  Connector connector(host, SessionManager::SessionTimeout);
  auto session = std::make_shared<Session>();
  session->set_Host(host);
  session->set_Connection(connector.AllocateConnection(server.host(), server.port()));
  for (auto _ : state) {
    int sent = 0, answered = 0;
    std::function<void(int, const Bytes&)> onAnswer = [&](int, const Bytes&) {
      ++answered;
      if (sent < kPerRun) {
        ++sent;
        session->Request(kCommand, kPayload, 0, onAnswer, nullptr);
      }
    };
    for (; sent < kInFlight; ++sent) session->Request(kCommand, kPayload, 0, onAnswer, nullptr);
    while (answered < kPerRun) e.Tick();
  }
  state.SetItemsProcessed(state.iterations() * kPerRun);
  host->Shutdown(std::chrono::seconds(2));
}
BENCHMARK(BM_SessionThroughput)->Arg(262144)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RawAsioThroughput(benchmark::State& state) {
  qvtest::GameServer server;
  auto socket = RawSocket(server, static_cast<int>(state.range(0)));
  Bytes answer;
  int32_t id = 0;
  for (auto _ : state) {
    Bytes window;
    for (int i = 0; i < kInFlight; ++i) {
      Bytes f = RequestFrame(++id);
      window.insert(window.end(), f.begin(), f.end());
    }
    asio::write(*socket, asio::buffer(window));
    int sent = kInFlight;
    for (int answered = 0; answered < kPerRun; ++answered) {
      ReadAnswer(*socket, answer);
      if (sent < kPerRun) {
        const Bytes f = RequestFrame(++id);
        asio::write(*socket, asio::buffer(f));
        ++sent;
      }
    }
  }
  state.SetItemsProcessed(state.iterations() * kPerRun);
}
BENCHMARK(BM_RawAsioThroughput)->Arg(262144)->Unit(benchmark::kMillisecond)->UseRealTime();

struct CountingSink {
  size_t messages = 0;
  void BeforeDecode() {}
  void OnMessage(const std::shared_ptr<Interface::IResponse>&) { ++messages; }
  void OnProtocolError(const std::exception&) {}
};

void BM_Decode4KAnswers(benchmark::State& state) {
  Bytes stream;
  for (int i = 0; i < 256; ++i) {
    Bytes f = qvtest::AnswerFrame(3, i, 0, kCommand, Bytes(4096, 0x17));
    stream.insert(stream.end(), f.begin(), f.end());
  }
  FrameReader reader(8192);
  CountingSink sink;
  for (auto _ : state) {
    // In receive-sized pieces, as a connection hands them over: frames straddle the pieces.
    for (size_t at = 0; at < stream.size(); at += 8192)
      reader.Process(ByteSegment(stream.data() + at, std::min<size_t>(8192, stream.size() - at)), sink);
  }
  benchmark::DoNotOptimize(sink.messages);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * stream.size()));
}
BENCHMARK(BM_Decode4KAnswers);

void BM_IdleManagerFrame(benchmark::State& state) {
  const int sessions = static_cast<int>(state.range(0));
  qvtest::GameServer server;
  engine::Engine e;
  SessionManager* manager = SessionManager::Instance();
  // One key per session: the same server under distinct names.
  manager->SetResolver([&](const std::string&) { return std::vector{asio::ip::make_address(server.host())}; });
  std::vector<std::shared_ptr<Session>> held;
  for (int i = 0; i < sessions; ++i) {
    std::shared_ptr<Session> s;
    manager->TryConnect(std::to_string(i) + ".test", server.port(), s);
    held.push_back(s);
  }
  e.Step();
  for (auto _ : state) e.Step(1.0 / 60.0);
  state.counters["sessions"] = static_cast<double>(manager->IdSessionMap().Count());
}
BENCHMARK(BM_IdleManagerFrame)->Arg(0)->Arg(100)->Unit(benchmark::kNanosecond);

}  // namespace

int main(int argc, char** argv) {
  qv::QVDebug::openLog = false;  // the per-message info line would dominate; its cost is the log's
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
}
