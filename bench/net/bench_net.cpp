// The socket client against the loopback test server: round-trip latency through the whole
// path (Session -> Host -> Connection -> server -> main-thread queue -> callback) next to a
// plain blocking client, the same at a game's 60 frames per second, throughput with 1,000
// requests in flight next to a raw asio client pipelining the same frames (each pair in turns,
// "ratio": ours over the plain one), answer decoding, and the frame cost of an idle session
// manager.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <asio/read.hpp>
#include <asio/write.hpp>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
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
#include "support/alternating.h"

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

// One request at a time, answered at once: the session (request -> main-thread callback, frames
// spun with no pause) against a plain blocking client on a second connection, in turns.
void BM_RoundTrip(benchmark::State& state) {
  qvtest::GameServer server;
  ClientRig rig(server);
  auto socket = RawSocket(server);
  Bytes answer;
  int32_t id = 0;
  qvbench::Alternate(state,
                     {{"session",
                       [&](int64_t n) {
                         for (int64_t i = 0; i < n; ++i) {
                           bool done = false;
                           rig.session->Request(
                               kCommand, kPayload, 0, [&](int, const Bytes&) { done = true; }, nullptr);
                           rig.TickUntil([&] { return done; });
                         }
                       }},
                      {"blocking",
                       [&](int64_t n) {
                         for (int64_t i = 0; i < n; ++i) {
                           const Bytes frame = RequestFrame(++id);
                           asio::write(*socket, asio::buffer(frame));
                           ReadAnswer(*socket, answer);
                         }
                       }}},
                     100);
}
BENCHMARK(BM_RoundTrip)->Unit(benchmark::kMicrosecond)->Iterations(100);

// What a game sees: frames paced at 60 per second, one request sent inside a frame and its
// callback run by a later frame's drain. "answer_to_callback" is the time from the server's
// writing the answer to the callback; "request_to_callback" the whole wait.
void BM_RoundTripAt60Fps(benchmark::State& state) {
  qvtest::GameServer server;
  std::atomic<int64_t> answeredAt{0};
  server.On(kCommand, [&](qvtest::Peer& peer, const qvtest::ClientFrame& frame) {
    answeredAt = Clock::now().time_since_epoch().count();
    peer.Write(qvtest::AnswerFrame(3, frame.messageId, 0, frame.commandId, frame.data));
  });
  ClientRig rig(server);
  const auto frame = std::chrono::microseconds(16667);
  std::vector<double> toCallback, whole;
  for (auto _ : state) {
    bool done = false;
    Clock::time_point frameStart = Clock::now();
    rig.engine.Tick();
    const Clock::time_point sent = Clock::now();
    rig.session->Request(
        kCommand, kPayload, 0,
        [&](int, const Bytes&) {
          const Clock::time_point now = Clock::now();
          toCallback.push_back(
              std::chrono::duration<double, std::micro>(now - Clock::time_point(Clock::duration(answeredAt.load())))
                  .count());
          whole.push_back(std::chrono::duration<double, std::micro>(now - sent).count());
          done = true;
        },
        nullptr);
    while (!done) {
      std::this_thread::sleep_until(frameStart + frame);
      frameStart += frame;
      rig.engine.Tick();
    }
  }
  state.counters["answer_to_callback_us"] = qvbench::Median(toCallback);
  state.counters["request_to_callback_us"] = qvbench::Median(whole);
  ReportPercentiles(state, whole);
}
BENCHMARK(BM_RoundTripAt60Fps)->Unit(benchmark::kMillisecond)->Iterations(120)->UseRealTime();

constexpr int kInFlight = 1000;

// Pipelined throughput: `perRun` requests with up to kInFlight in flight, the session against a
// raw asio client, in turns, both with socket buffers of range(0) bytes and range(1) requests a
// run. The session manager's own 8 KiB buffers are the client's real figure: on loopback (whose
// segments are 64 KiB) both clients then stall alike at about one request per millisecond once
// the reader falls behind, as the kernel holds back window updates smaller than a segment.
// 256 KiB buffers show the clients' own costs.
void BM_Throughput(benchmark::State& state) {
  const int bufferSize = static_cast<int>(state.range(0));
  const int perRun = static_cast<int>(state.range(1));
  qvtest::GameServer server;
  engine::Engine e{RealClockOptions()};
  Utility::TaskFactory::Initialize();
  std::shared_ptr<Host> host = Host::Create(bufferSize, SessionManager::SaeBufferSize, SessionManager::SessionTimeout);
  Connector connector(host, SessionManager::SessionTimeout);
  auto session = std::make_shared<Session>();
  session->set_Host(host);
  session->set_Connection(connector.AllocateConnection(server.host(), server.port()));
  auto socket = RawSocket(server, bufferSize);
  Bytes answer;
  int32_t id = 0;
  qvbench::Alternate(state,
                     {{"session",
                       [&](int64_t) {
                         int sent = 0, answered = 0;
                         std::function<void(int, const Bytes&)> onAnswer = [&](int, const Bytes&) {
                           ++answered;
                           if (sent < perRun) {
                             ++sent;
                             session->Request(kCommand, kPayload, 0, onAnswer, nullptr);
                           }
                         };
                         for (; sent < std::min(kInFlight, perRun); ++sent)
                           session->Request(kCommand, kPayload, 0, onAnswer, nullptr);
                         while (answered < perRun) e.Tick();
                       }},
                      {"raw_asio",
                       [&](int64_t) {
                         Bytes window;
                         int sent = 0;
                         for (; sent < std::min(kInFlight, perRun); ++sent) {
                           Bytes f = RequestFrame(++id);
                           window.insert(window.end(), f.begin(), f.end());
                         }
                         asio::write(*socket, asio::buffer(window));
                         for (int answered = 0; answered < perRun; ++answered) {
                           ReadAnswer(*socket, answer);
                           if (sent < perRun) {
                             const Bytes f = RequestFrame(++id);
                             asio::write(*socket, asio::buffer(f));
                             ++sent;
                           }
                         }
                       }}},
                     1);
  state.counters["session_requests_per_s"] = perRun / (state.counters["session_ns"].value * 1e-9);
  state.counters["raw_asio_requests_per_s"] = perRun / (state.counters["raw_asio_ns"].value * 1e-9);
  host->Shutdown(std::chrono::seconds(2));
}
BENCHMARK(BM_Throughput)
    ->Args({SessionManager::SocketBufferSize, 2000})
    ->Args({262144, 20000})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->UseRealTime();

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
