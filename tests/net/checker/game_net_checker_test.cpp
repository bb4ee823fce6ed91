#include "net/game_net_checker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/facades.h"
#include "net/session_manager.h"
#include "net/socket_service.h"
#include "net/support/game_server.h"
#include "net/support/net_engine_test.h"

namespace {

using namespace qv::Assets::Network;
using qvtest::AnswerFrame;
using qvtest::ClientFrame;
using qvtest::GameServer;
using qvtest::Peer;
using std::chrono::milliseconds;

constexpr int kMax = GameNetChecker::MAX_PING_TIME;

// A loopback port with nothing listening on it.
int ClosedPort() {
  asio::ip::tcp::acceptor probe(SocketService::Context(),
                                asio::ip::tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0));
  return probe.local_endpoint().port();
}

// Pongs written `delay` of real time after the ping arrived.
void PongAfter(GameServer& server, milliseconds delay) {
  server.OnPing([delay](Peer& peer, const ClientFrame& frame) {
    peer.WriteAfter(delay, AnswerFrame(1, frame.messageId, 0, 0, {}));
  });
}

void NeverPong(GameServer& server) {
  server.OnPing([](Peer&, const ClientFrame&) {});
}

size_t PingsSeen(const GameServer& server) {
  const std::vector<ClientFrame> frames = server.Received();
  return static_cast<size_t>(
      std::count_if(frames.begin(), frames.end(), [](const ClientFrame& f) { return f.type == 0; }));
}

// One call of the best-route callback.
struct Report {
  std::string url;
  int index = -1;
  int score = -1;
  nlohmann::ordered_json records;
};

class GameNetCheckerTest : public qvtest::NetEngineTest {
 protected:
  // Starts a check over `ports` on 127.0.0.1; reports are appended to `reports`.
  void Check(const std::vector<int>& ports, int pingTimes, int connectOverTime, int pingOverTime,
             std::vector<Report>& reports) {
    const std::vector<std::string> urls(ports.size(), "127.0.0.1");
    checker->FindBestRout(
        urls, std::vector<int32_t>(ports.begin(), ports.end()),
        [&reports](const std::string& url, int index, int score, const std::string& json) {
          reports.push_back({url, index, score, nlohmann::ordered_json::parse(json)});
        },
        pingTimes, connectOverTime, pingOverTime);
  }

  bool Reported(const std::vector<Report>& reports, double frameSeconds = 0.001) {
    return FramesUntil([&] { return !reports.empty(); }, std::chrono::seconds(10), frameSeconds);
  }

  // True once every session the check opened has closed and left the manager.
  bool SessionsClosed() {
    return FramesUntil([&] { return manager->IpSessionMap().Count() == 0; });
  }

  SessionManager* manager = SessionManager::Instance();
  GameNetChecker* checker = GameNetChecker::INSTANCE();
};

TEST_F(GameNetCheckerTest, InstanceIsOneKeptObject) {
  EXPECT_EQ(GameNetChecker::INSTANCE(), checker);
  EXPECT_EQ(engine().FindByName("GameNetChecker"), checker->gameObject());
}

TEST_F(GameNetCheckerTest, FastestRouteWinsAndItsSessionsClose) {
  GameServer slow, fast, middle;
  PongAfter(slow, milliseconds(250));
  PongAfter(fast, milliseconds(10));
  PongAfter(middle, milliseconds(120));
  const std::vector<int> ports{slow.port(), fast.port(), middle.port()};
  std::vector<Report> reports;
  Check(ports, 2, 3000, 5000, reports);
  ASSERT_TRUE(Reported(reports));

  ASSERT_EQ(reports.size(), 1u);
  const Report& report = reports.front();
  EXPECT_EQ(report.url, "127.0.0.1");
  EXPECT_EQ(report.index, 1);
  const auto& records = checker->CheckNetList();
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(report.score, records[1]->PerPingTime);
  for (const auto& record : records) {
    SCOPED_TRACE(record->Index);
    EXPECT_TRUE(record->IsCheckOver);
    EXPECT_EQ(record->LoseTimes, 0);
    ASSERT_EQ(record->PingTimeList.size(), 2u);
    EXPECT_EQ(record->PerPingTime, (record->PingTimeList[0] + record->PingTimeList[1]) / 2) << "truncating average";
    EXPECT_EQ(record->Session, nullptr);
  }
  EXPECT_LT(records[1]->PerPingTime, records[2]->PerPingTime);
  EXPECT_LT(records[2]->PerPingTime, records[0]->PerPingTime);

  EXPECT_EQ(slow.Accepted() + fast.Accepted() + middle.Accepted(), 3);
  EXPECT_TRUE(SessionsClosed()) << "closed once their pings ended";
  Frames(2000, 0.01);  // past the overall limit of 19 s
  EXPECT_EQ(reports.size(), 1u) << "the overall timer was stopped";
}

TEST_F(GameNetCheckerTest, UnreachableRouteScoresMaxInTheJsonRecords) {
  GameServer server;
  std::vector<Report> reports;
  const int closed = ClosedPort();
  Check({closed, server.port()}, 1, 2000, 2000, reports);
  ASSERT_TRUE(Reported(reports));

  const Report& report = reports.front();
  EXPECT_EQ(report.index, 1);
  ASSERT_TRUE(report.records.is_array());
  ASSERT_EQ(report.records.size(), 2u);
  const std::vector<std::string> members{"Url",      "Port",      "Index",   "ConnectTime", "PingTimeList",
                                         "PerPingTime", "LoseTimes", "Session", "IsCheckOver", "IsCheckStop"};
  for (const auto& record : report.records) {
    std::vector<std::string> keys;
    for (const auto& item : record.items()) keys.push_back(item.key());
    EXPECT_EQ(keys, members);
    EXPECT_TRUE(record["Session"].is_null());
    EXPECT_EQ(record["IsCheckOver"], true);
    EXPECT_EQ(record["IsCheckStop"], false);
    EXPECT_EQ(record["Url"], "127.0.0.1");
  }
  const auto& unreachable = report.records[0];
  EXPECT_EQ(unreachable["Port"], closed);
  EXPECT_EQ(unreachable["Index"], 0);
  EXPECT_EQ(unreachable["ConnectTime"], kMax);
  EXPECT_EQ(unreachable["PerPingTime"], kMax);
  EXPECT_EQ(unreachable["PingTimeList"], nlohmann::ordered_json::array());
  EXPECT_EQ(unreachable["LoseTimes"], 0);

  const auto& reachable = report.records[1];
  EXPECT_EQ(reachable["Port"], server.port());
  EXPECT_EQ(reachable["Index"], 1);
  ASSERT_EQ(reachable["PingTimeList"].size(), 1u);
  EXPECT_EQ(reachable["PerPingTime"], reachable["PingTimeList"][0]);
  EXPECT_EQ(reachable["PerPingTime"], report.score);
  EXPECT_LT(report.score, kMax);
}

TEST_F(GameNetCheckerTest, NoUsableRouteReportsTheFirstWithMax) {
  std::vector<Report> reports;
  Check({ClosedPort(), ClosedPort()}, 2, 1000, 1000, reports);
  ASSERT_TRUE(Reported(reports));
  EXPECT_EQ(reports.front().index, 0);
  EXPECT_EQ(reports.front().score, kMax);
  for (const auto& record : reports.front().records) {
    EXPECT_EQ(record["ConnectTime"], kMax);
    EXPECT_EQ(record["PerPingTime"], kMax);
  }
}

TEST_F(GameNetCheckerTest, PingTimeOutsUnderOneSecond) {
  // A ping answered well inside a 500 ms time-out counts; one never answered is lost at its
  // time-out, long before the request time-out of the session layer.
  GameServer answering, silent;
  PongAfter(answering, milliseconds(20));
  NeverPong(silent);
  std::vector<Report> reports;
  const double start = engine::Time::realtimeSinceStartup();
  Check({silent.port(), answering.port()}, 2, 2000, 500, reports);
  ASSERT_TRUE(Reported(reports));

  EXPECT_EQ(reports.front().index, 1);
  EXPECT_LT(reports.front().score, 500);
  const auto& records = checker->CheckNetList();
  EXPECT_EQ(records[1]->LoseTimes, 0);
  EXPECT_EQ(records[0]->LoseTimes, 2);
  EXPECT_EQ(records[0]->PingTimeList, (std::vector<int32_t>{0, 0}));
  EXPECT_EQ(records[0]->PerPingTime, kMax);
  EXPECT_TRUE(records[0]->IsCheckOver) << "ended by its ping timers, not by the overall timer";
  const double elapsed = engine::Time::realtimeSinceStartup() - start;
  EXPECT_GE(elapsed, 1.0);
  EXPECT_LT(elapsed, 1.5);
}

TEST_F(GameNetCheckerTest, WithoutPingsTheScoreIsTheConnectTime) {
  GameServer server;
  std::vector<Report> reports;
  Check({server.port()}, 0, 2000, 1000, reports);
  ASSERT_TRUE(Reported(reports));
  const auto& record = checker->CheckNetList().front();
  EXPECT_EQ(reports.front().score, record->ConnectTime);
  EXPECT_TRUE(record->PingTimeList.empty());
  EXPECT_EQ(PingsSeen(server), 0u);
  EXPECT_TRUE(SessionsClosed()) << "closed as soon as it connected";
}

TEST_F(GameNetCheckerTest, AnAddressWithASessionFinishesInsideTheSetUp) {
  GameServer known, other;
  std::shared_ptr<Session> existing;
  ASSERT_TRUE(manager->TryConnect("127.0.0.1", known.port(), existing));
  std::vector<Report> reports;
  Check({known.port(), other.port()}, 0, 2000, 1000, reports);
  Frames(2);  // the idle step, then the set-up
  ASSERT_EQ(reports.size(), 1u) << "reported before the second route existed";
  EXPECT_EQ(reports.front().index, 0);
  EXPECT_EQ(reports.front().records.size(), 1u);
  EXPECT_TRUE(FramesUntil([&] { return !existing->Active(); })) << "the reused session closes too";
  EXPECT_TRUE(FramesUntil([&] { return checker->CheckNetList().back()->IsCheckOver; }));
  EXPECT_EQ(reports.size(), 1u);
}

TEST_F(GameNetCheckerTest, ForcedEndSkipsUnfinishedRoutesAndCallsBackOnce) {
  // The silent route needs 5 x 800 ms of ping time-outs, more than the overall limit of
  // (100 + 2 x 800 + 1000) ms.
  GameServer silent, answering;
  NeverPong(silent);
  std::vector<Report> reports;
  const double start = engine::Time::realtimeSinceStartup();
  Check({silent.port(), answering.port()}, 5, 100, 800, reports);
  ASSERT_TRUE(Reported(reports, 0.01));
  const double elapsed = engine::Time::realtimeSinceStartup() - start;
  EXPECT_GE(elapsed, 2.7);
  EXPECT_LT(elapsed, 2.8);

  EXPECT_EQ(reports.front().index, 1);
  EXPECT_LT(reports.front().score, kMax);
  const auto& running = reports.front().records[0];
  EXPECT_EQ(running["IsCheckOver"], false);
  EXPECT_EQ(running["PerPingTime"], 0) << "not scored";
  EXPECT_TRUE(running["Session"].is_null());

  const GameNetChecker::NetCheckerPtr silentRecord = checker->CheckNetList().front();
  ASSERT_TRUE(FramesUntil([&] { return silentRecord->IsCheckOver; }, std::chrono::seconds(10), 0.01));
  EXPECT_EQ(silentRecord->Session, nullptr);
  EXPECT_EQ(silentRecord->PerPingTime, kMax) << "scored again once every route was over";
  Frames(10);
  EXPECT_EQ(reports.size(), 1u);
}

TEST_F(GameNetCheckerTest, ANewCheckSilencesTheOneItReplaces) {
  GameServer first, second;
  PongAfter(first, milliseconds(100));
  std::vector<Report> earlier, later;
  Check({first.port()}, 3, 2000, 2000, earlier);
  ASSERT_TRUE(FramesUntil([&] { return PingsSeen(first) > 0; }));
  const GameNetChecker::NetCheckerPtr abandoned = checker->CheckNetList().front();

  Check({second.port()}, 1, 2000, 2000, later);
  EXPECT_TRUE(abandoned->IsCheckStop);
  ASSERT_TRUE(Reported(later));
  EXPECT_EQ(later.front().records.size(), 1u);
  Frames(500, 0.01);
  FramesUntil([] { return false; }, milliseconds(300));  // the abandoned pong arrives meanwhile
  EXPECT_TRUE(earlier.empty());
  EXPECT_EQ(abandoned->PingTimeList.size(), 1u);
  EXPECT_EQ(PingsSeen(first), 1u) << "a stopped route sends no further ping";
}

TEST_F(GameNetCheckerTest, MissingPortEndsTheSetUpWithAnError) {
  GameServer server;
  std::vector<Report> reports;
  checker->FindBestRout(
      {"127.0.0.1", "127.0.0.1"}, {server.port()},
      [&reports](const std::string& url, int index, int score, const std::string&) {
        reports.push_back({url, index, score, {}});
      },
      0, 1000, 1000);
  ASSERT_TRUE(Reported(reports));
  EXPECT_TRUE(log_.Contains("FindBestRout: no port for route 1 (127.0.0.1)"));
  EXPECT_EQ(checker->CheckNetList().size(), 1u);
  EXPECT_EQ(reports.front().index, 0);
}

}  // namespace
