/*
 * Runs GameNetChecker against game servers on the loopback address and checks which route it
 * reports, how it scores the routes and when it closes their sessions. A test first decides how
 * each server answers pings, then Check() starts a run over their ports, and frames are run until
 * the callback has added a Report. The checker's own records, read through CheckNetList(), show
 * the details behind that report. Sessions live in the shared SessionManager, so several tests
 * also count what is left there or open a session of the game beside those of the check. Pongs are
 * delayed in real time, while the checker's time-outs are passed by running frames.
 */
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

// The score of a route that could not be used; a usable route scores below it.
constexpr int kMax = GameNetChecker::MAX_PING_TIME;

// A loopback port with nothing listening on it.
int ClosedPort() {
  // Binding to port 0 lets the system choose a free port. The acceptor closes when the function
  // returns, which leaves that port without a listener.
  asio::ip::tcp::acceptor probe(SocketService::Context(),
                                asio::ip::tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0));
  return probe.local_endpoint().port();
}

// Pongs written `delay` of real time after the ping arrived.
void PongAfter(GameServer& server, milliseconds delay) {
  // `delay` is captured by value because the handler runs long after this function has returned.
  // The answer repeats the ping's message id, which ties it to the request.
  server.OnPing([delay](Peer& peer, const ClientFrame& frame) {
    peer.WriteAfter(delay, AnswerFrame(1, frame.messageId, 0, 0, {}));
  });
}

// Needed for a silent server: one without a ping handler still answers, which the tests that set
// none rely on.
void NeverPong(GameServer& server) {
  server.OnPing([](Peer&, const ClientFrame&) {});
}

size_t PingsSeen(const GameServer& server) {
  // Copied once so that begin and end belong to the same list even while the server goes on
  // receiving.
  const std::vector<ClientFrame> frames = server.Received();
  return static_cast<size_t>(
      std::count_if(frames.begin(), frames.end(), [](const ClientFrame& f) { return f.type == 0; }));
}

// One call of the best-route callback.
struct Report {
  std::string url;
  int index = -1;
  int score = -1;
  // Keeps the members in the order they have in the text, which one test compares; the plain json
  // type would sort them by name.
  nlohmann::ordered_json records;
};

class GameNetCheckerTest : public qvtest::NetEngineTest {
 protected:
  // Starts a check over `ports` on 127.0.0.1; reports are appended to `reports`.
  void Check(const std::vector<int>& ports, int pingTimes, int connectOverTime, int pingOverTime,
             std::vector<Report>& reports) {
    // The routes share one address and differ by port, so the reported index is what tells them
    // apart.
    const std::vector<std::string> urls(ports.size(), "127.0.0.1");
    // The callback holds `reports` by reference, so the vector must live as long as the check may
    // still call back.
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
    // Counts every session in the manager, so it suits tests that opened none themselves; with a
    // session of the game the count to wait for is 1.
    return FramesUntil([&] { return manager->IdSessionMap().Count() == 0; });
  }
  // Runs frames until the check's set-up has made its records.
  bool SetUpDone(size_t routes) {
    // The records exist before their sessions are connected, which lets a test step in between the
    // two.
    return FramesUntil([&] { return checker->CheckNetList().size() == routes; });
  }

  SessionManager* manager = SessionManager::Instance();
  GameNetChecker* checker = GameNetChecker::INSTANCE();
};

TEST_F(GameNetCheckerTest, InstanceIsOneKeptObject) {
  EXPECT_EQ(GameNetChecker::INSTANCE(), checker);
  EXPECT_EQ(engine().FindByName("GameNetChecker"), checker->gameObject());
}

TEST_F(GameNetCheckerTest, FastestRouteWinsAndItsSessionsClose) {
  // The fastest server is in the middle of the list, so index 1 cannot come from simply taking the
  // first or the last route.
  GameServer slow, fast, middle;
  PongAfter(slow, milliseconds(250));
  PongAfter(fast, milliseconds(10));
  PongAfter(middle, milliseconds(120));
  const std::vector<int> ports{slow.port(), fast.port(), middle.port()};
  std::vector<Report> reports;
  // The overall limit is the connect time-out plus one ping time-out per route plus one second:
  // 3000 + 3 * 5000 + 1000 = 19000 ms.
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
    // Integer division drops the half: pings of 11 and 12 ms would give 11.
    EXPECT_EQ(record->PerPingTime, (record->PingTimeList[0] + record->PingTimeList[1]) / 2) << "truncating average";
    EXPECT_EQ(record->Session, nullptr);
  }
  // The order of the routes is compared and not their times, because real delays vary from run to
  // run.
  EXPECT_LT(records[1]->PerPingTime, records[2]->PerPingTime);
  EXPECT_LT(records[2]->PerPingTime, records[0]->PerPingTime);

  EXPECT_EQ(slow.Accepted() + fast.Accepted() + middle.Accepted(), 3);
  EXPECT_TRUE(SessionsClosed()) << "closed once their pings ended";
  // 2000 frames of 0.01 s are 20 s, so a timer still running would have called back a second time.
  Frames(2000, 0.01);  // past the overall limit of 19 s
  EXPECT_EQ(reports.size(), 1u) << "the overall timer was stopped";
}

TEST_F(GameNetCheckerTest, UnreachableRouteScoresMaxInTheJsonRecords) {
  GameServer server;
  std::vector<Report> reports;
  const int closed = ClosedPort();
  // The closed port comes first, so a report of index 1 shows that the unreachable route was
  // passed over.
  Check({closed, server.port()}, 1, 2000, 2000, reports);
  ASSERT_TRUE(Reported(reports));

  const Report& report = reports.front();
  EXPECT_EQ(report.index, 1);
  ASSERT_TRUE(report.records.is_array());
  ASSERT_EQ(report.records.size(), 2u);
  // The exact names and their order are part of the check; renaming or moving a member of the
  // record's JSON makes it fail.
  const std::vector<std::string> members{"Url",         "Port",      "Index",   "ConnectTime", "PingTimeList",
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
  // Without a connection no ping was sent, so the list is empty and nothing counts as lost. The
  // score is the maximum because of the failed connect.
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
  // Both routes end with the same score, so this also fixes the tie: the first one is reported,
  // and the callback still comes.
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
  // A lost ping is entered as 0. The score must not be the average of these entries, since 0 would
  // beat the route that did answer.
  EXPECT_EQ(records[0]->PingTimeList, (std::vector<int32_t>{0, 0}));
  EXPECT_EQ(records[0]->PerPingTime, kMax);
  EXPECT_TRUE(records[0]->IsCheckOver) << "ended by its ping timers, not by the overall timer";
  const double elapsed = engine::Time::realtimeSinceStartup() - start;
  // The silent route sends its two pings one after the other, 2 * 500 ms = 1 s. The upper bound is
  // far below the overall limit of 2000 + 2 * 500 + 1000 = 4000 ms, so the end must have come from
  // the ping timers.
  EXPECT_GE(elapsed, 1.0);
  EXPECT_LT(elapsed, 1.5);
}

TEST_F(GameNetCheckerTest, WithoutPingsTheScoreIsTheConnectTime) {
  GameServer server;
  std::vector<Report> reports;
  // Zero pings: the check is over as soon as the route is connected.
  Check({server.port()}, 0, 2000, 1000, reports);
  ASSERT_TRUE(Reported(reports));
  const auto& record = checker->CheckNetList().front();
  EXPECT_EQ(reports.front().score, record->ConnectTime);
  EXPECT_TRUE(record->PingTimeList.empty());
  EXPECT_EQ(PingsSeen(server), 0u);
  EXPECT_TRUE(SessionsClosed()) << "closed as soon as it connected";
}

TEST_F(GameNetCheckerTest, TheGamesOwnSessionIsNeitherPingedNorClosed) {
  GameServer known, other;
  std::shared_ptr<Session> game;
  // Connected before the check starts, so on this server the game's session is peer 0 and the
  // check's is peer 1.
  ASSERT_TRUE(manager->TryConnect("127.0.0.1", known.port(), game));
  std::vector<Report> reports;
  Check({known.port(), other.port()}, 2, 2000, 2000, reports);
  ASSERT_TRUE(Reported(reports));
  EXPECT_EQ(reports.front().records.size(), 2u);
  // Exactly one of the two connections may close.
  ASSERT_TRUE(known.WaitUntil([&] { return known.ClosedByClient() == 1; })) << "the check's own session closed";

  EXPECT_EQ(known.Accepted(), 2) << "the check connected on its own";
  EXPECT_EQ(PingsSeen(known), 2u);
  for (const ClientFrame& frame : known.Received()) EXPECT_EQ(frame.peer, 1) << "every ping went over the check's";
  EXPECT_TRUE(FramesUntil([&] { return manager->IdSessionMap().Count() == 1; })) << "the game's is left";
  EXPECT_EQ(manager->IpSessionMap().TryGet(SessionManager::ToKey("127.0.0.1", known.port())), game);

  bool answered = false;
  // A round trip proves more than the active flag: the connection still carries a request and its
  // answer.
  game->Request(
      5, {7}, 0, [&](int, const qv::Assets::Network::Bytes&) { answered = true; }, nullptr);
  EXPECT_TRUE(FramesUntil([&] { return answered; })) << "the game's session still works";
  EXPECT_TRUE(game->Active());
}

TEST_F(GameNetCheckerTest, TheGameIsNeverHandedASessionOfTheCheck) {
  GameServer server;
  PongAfter(server, milliseconds(50));
  std::vector<Report> reports;
  // Three pings of 50 ms each keep the check's session open while the game connects to the same
  // server.
  Check({server.port()}, 3, 2000, 2000, reports);
  // A ping has arrived, so the check's session is connected before the game asks for one.
  ASSERT_TRUE(FramesUntil([&] { return PingsSeen(server) > 0; }));
  std::shared_ptr<Session> game;
  ASSERT_TRUE(manager->TryConnect("127.0.0.1", server.port(), game));
  EXPECT_TRUE(server.WaitUntil([&] { return server.Accepted() == 2; })) << "a connection of its own, not the check's";
  ASSERT_TRUE(Reported(reports));
  ASSERT_TRUE(server.WaitUntil([&] { return server.ClosedByClient() == 1; }));
  // Some frames for a close of the wrong session to reach the main thread before the game's
  // session is looked at.
  Frames(10);
  EXPECT_TRUE(game->Active()) << "the check closed only its own";
  EXPECT_EQ(manager->IpSessionMap().TryGet(SessionManager::ToKey("127.0.0.1", server.port())), game);
}

TEST_F(GameNetCheckerTest, ClearClosesTheSessionsOfItsRoutesAlsoThoseStillConnecting) {
  GameServer connecting, pinging;
  NeverPong(pinging);
  std::vector<Report> reports;

  // Cleared between the start of the connect and its arrival on the main thread.
  Check({connecting.port()}, 1, 2000, 5000, reports);
  // Waits for the record alone and runs no further frame, so the connect has not yet been handled
  // on the main thread; the assertions below make sure of it.
  ASSERT_TRUE(SetUpDone(1));
  const GameNetChecker::NetCheckerPtr early = checker->CheckNetList().front();
  ASSERT_EQ(early->Session, nullptr) << "still connecting";
  ASSERT_FALSE(early->IsCheckOver);
  checker->Clear();
  ASSERT_TRUE(connecting.WaitUntil([&] { return connecting.Accepted() == 1; }));
  // The connection still comes about after Clear(). It is then closed without a ping having been
  // sent over it.
  EXPECT_TRUE(FramesUntil([&] { return connecting.ClosedByClient() == 1; })) << "closed once connected";
  EXPECT_EQ(PingsSeen(connecting), 0u);

  // Cleared while a ping waits for its answer: the session closes at once, not at the time-out.
  Check({pinging.port()}, 2, 2000, 5000, reports);
  ASSERT_TRUE(FramesUntil([&] { return PingsSeen(pinging) == 1; }));
  checker->Clear();
  // The wait of 2000 ms is shorter than the ping time-out of 5000 ms, so a close that came from
  // the time-out would be too late.
  EXPECT_TRUE(pinging.WaitUntil([&] { return pinging.ClosedByClient() == 1; }, milliseconds(2000)));
  EXPECT_TRUE(SessionsClosed());
  // 10 s of frames, against an overall limit of 2000 + 5000 + 1000 = 8000 ms for each of the two
  // checks.
  Frames(1000, 0.01);  // past every timer of both checks
  EXPECT_TRUE(reports.empty());
  EXPECT_EQ(PingsSeen(pinging), 1u);
}

TEST_F(GameNetCheckerTest, ForcedEndSkipsUnfinishedRoutesAndCallsBackOnce) {
  // The silent route needs 5 x 800 ms of ping time-outs, more than the overall limit of
  // (100 + 2 x 800 + 1000) ms.
  GameServer silent, answering;
  NeverPong(silent);
  std::vector<Report> reports;
  const double start = engine::Time::realtimeSinceStartup();
  Check({silent.port(), answering.port()}, 5, 100, 800, reports);
  // Steps of 10 ms, so the forced end at 2.7 s is seen within the 0.1 s that the bounds below
  // allow.
  ASSERT_TRUE(Reported(reports, 0.01));
  const double elapsed = engine::Time::realtimeSinceStartup() - start;
  EXPECT_GE(elapsed, 2.7);
  EXPECT_LT(elapsed, 2.8);

  EXPECT_EQ(reports.front().index, 1);
  EXPECT_LT(reports.front().score, kMax);
  const auto& running = reports.front().records[0];
  EXPECT_EQ(running["IsCheckOver"], false);
  // A route cut short by the overall limit keeps 0 and is told apart by IsCheckOver. Anything that
  // reads the scores must look at that flag first, or 0 would pass for the best time.
  EXPECT_EQ(running["PerPingTime"], 0) << "not scored";
  EXPECT_TRUE(running["Session"].is_null());

  const GameNetChecker::NetCheckerPtr silentRecord = checker->CheckNetList().front();
  // The silent route goes on after the report until its five pings have timed out. Only its record
  // changes then; the callback does not come again.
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
  // Taken before the second check starts, because the list then holds the records of the new
  // routes.
  const GameNetChecker::NetCheckerPtr abandoned = checker->CheckNetList().front();

  Check({second.port()}, 1, 2000, 2000, later);
  EXPECT_TRUE(abandoned->IsCheckStop);
  EXPECT_TRUE(first.WaitUntil([&] { return first.ClosedByClient() == 1; })) << "its session closed";
  ASSERT_TRUE(Reported(later));
  EXPECT_EQ(later.front().records.size(), 1u);
  // 5 s of frames, more than the 2000 ms ping time-out.
  Frames(500, 0.01);  // past the abandoned ping's timer
  EXPECT_TRUE(earlier.empty());
  // The ping that was under way still leaves its one entry, but the other two of the three are not
  // sent.
  EXPECT_EQ(abandoned->PingTimeList.size(), 1u);
  EXPECT_EQ(PingsSeen(first), 1u) << "a stopped route sends no further ping";
}

TEST_F(GameNetCheckerTest, MissingPortEndsTheSetUpWithAnError) {
  GameServer server;
  std::vector<Report> reports;
  // Two addresses but one port. Route 0 is set up, route 1 ends the set-up with a logged error,
  // and the check goes on with the single record and still reports.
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
