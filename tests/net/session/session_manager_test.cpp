/*
 * Checks how the session manager turns an address into a session, over loopback sockets: blocking
 * and asynchronous connects, reuse by address, moves to a new connection, and closing. The manager
 * keeps two maps, one by "ip:port" text and one by connection id; a connected session is entered
 * in both and a failed connect in neither. A new asynchronous connect and a disconnect report are
 * delivered by frames, so the tests pump FramesUntil after the call that starts them.
 */
#include "net/session_manager.h"

#include <gtest/gtest.h>

#include <asio/ip/unicast.hpp>
#include <chrono>
#include <stdexcept>
#include <string>
#include <vector>

#include "net/connector.h"
#include "net/constants.h"
#include "net/host.h"
#include "net/socket_service.h"
#include "net/support/game_server.h"
#include "net/support/net_engine_test.h"
#include "net/task_factory.h"

namespace {

using namespace qv::Assets::Network;
using qvtest::ClientFrame;
using qvtest::GameServer;

// A loopback port with nothing listening on it.
uint16_t ClosedPort() {
  // Port 0 lets the system choose a free port. The acceptor closes when the function returns,
  // which leaves the number without a listener.
  asio::ip::tcp::acceptor probe(SocketService::Context(),
                                asio::ip::tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0));
  return probe.local_endpoint().port();
}

class SessionManagerTest : public qvtest::NetEngineTest {
 protected:
  SessionManagerTest() {
    // Stands in for name lookup, so no test depends on a real one. A name other than game.test
    // gives an empty list, which counts as not resolved.
    manager->SetResolver([](const std::string& name) {
      std::vector<asio::ip::address> out;
      if (name == "game.test") out.push_back(asio::ip::make_address("127.0.0.1"));
      return out;
    });
  }

  GameServer server;
  // The base class is constructed before this member, so the engine exists by the time the manager
  // makes its object.
  SessionManager* manager = SessionManager::Instance();
};

TEST_F(SessionManagerTest, InstanceMakesItsObjectAndTheMainThreadQueue) {
  EXPECT_EQ(SessionManager::Instance(), manager);
  EXPECT_NE(engine().FindByName("SessionManager"), nullptr);
  EXPECT_NE(Utility::TaskFactory::Instance(), nullptr);
}

TEST_F(SessionManagerTest, OneSessionPerAddressKey) {
  std::shared_ptr<Session> a, b, byName;
  ASSERT_TRUE(manager->TryConnect("127.0.0.1", server.port(), a));
  ASSERT_TRUE(manager->TryConnect("127.0.0.1", server.port(), b));
  EXPECT_EQ(a, b);
  // Accepting happens on the server's side, so the count may lag behind the connect. One accepted
  // connection shows that the second call opened none.
  ASSERT_TRUE(server.WaitUntil([&] { return server.Accepted() == 1; }));
  ASSERT_TRUE(manager->TryConnect("game.test", server.port(), byName));
  EXPECT_NE(byName, a) << "a host name and its address are two keys";
  EXPECT_EQ(manager->IpSessionMap().Count(), 2u);
  EXPECT_EQ(manager->IdSessionMap().Count(), 2u);
  EXPECT_EQ(a->Ip(), "127.0.0.1");
  EXPECT_EQ(a->Port(), server.port());
  EXPECT_EQ(a->Host(), manager->ConnectionHost());
  EXPECT_EQ(SessionManager::ToKey("game.test", 7000), "game.test:7000");
}

TEST_F(SessionManagerTest, FailedConnectsLeaveAnUnregisteredSession) {
  // Three ways to fail: a name that does not resolve, a port that refuses, and 70000, which is
  // above the highest port, 65535.
  for (const auto& [ip, port] :
       {std::pair<std::string, int>{"no.such.host", 7000}, {"127.0.0.1", ClosedPort()}, {"127.0.0.1", 70000}}) {
    std::shared_ptr<Session> session;
    EXPECT_FALSE(manager->TryConnect(ip, port, session)) << ip << ":" << port;
    // The caller gets a session even on failure, with address and no connection, but must go by
    // the return value.
    ASSERT_NE(session, nullptr);
    EXPECT_EQ(session->Connection(), nullptr);
    EXPECT_EQ(session->Ip(), ip);
    EXPECT_TRUE(log_.Contains("Can't connect to " + ip + ":" + std::to_string(port)));
  }
  EXPECT_EQ(manager->IdSessionMap().Count(), 0u);
  EXPECT_EQ(manager->IpSessionMap().Count(), 0u);
}

TEST_F(SessionManagerTest, AsyncConnectDeliversOnTheMainThreadAtALaterFrame) {
  std::shared_ptr<Session> session;
  manager->TryConnectAsync(
      "game.test", server.port(), [&](std::shared_ptr<Session> s) { session = s; }, nullptr);
  // The connect has only been started here; even if it finished at once, its callback waits for a
  // frame.
  EXPECT_EQ(session, nullptr);
  ASSERT_TRUE(FramesUntil([&] { return session != nullptr; }));
  EXPECT_TRUE(session->Active());
  EXPECT_EQ(manager->IpSessionMap().TryGet("game.test:" + std::to_string(server.port())).value_or(nullptr), session);
  EXPECT_GE(session->Connection()->ConnectTime(), 0);

  std::shared_ptr<Session> existing;
  // The address now has a session, so the callback runs inside the call. Callers must be ready for
  // both orders.
  manager->TryConnectAsync(
      "game.test", server.port(), [&](std::shared_ptr<Session> s) { existing = s; }, nullptr);
  EXPECT_EQ(existing, session) << "an address with a session answers before the call returns";
}

TEST_F(SessionManagerTest, AsyncConnectFailureCodes) {
  // Connects to this listener get no answer, so nothing but the time limit can end them.
  qvtest::FullBacklogListener stalled;
  struct Case {
    const char* name;
    std::string ip;
    int port;
    int overTime;
    int code;
  };
  const Case cases[] = {
      {"refused", "127.0.0.1", ClosedPort(), 2000, Constants::ErrorCode_01},
      {"no answer in time", "127.0.0.1", stalled.port(), 300, Constants::ErrorCode_02},
      {"does not resolve", "no.such.host", 7000, 300, Constants::ErrorCode_05},
      {"bad port", "127.0.0.1", -1, 300, Constants::ErrorCode_05},
  };
  for (const Case& c : cases) {
    // 0 means "no failure yet", which works because none of the expected codes is 0.
    int code = 0;
    bool succeeded = false;
    // Taken before the call, so the measured time includes the whole limit. Real time is used
    // because the sockets don't follow the manual clock.
    const auto start = std::chrono::steady_clock::now();
    manager->TryConnectAsync(
        c.ip, c.port, [&](std::shared_ptr<Session>) { succeeded = true; }, [&](int failure) { code = failure; },
        c.overTime);
    ASSERT_TRUE(FramesUntil([&] { return code != 0; })) << c.name;
    EXPECT_EQ(code, c.code) << c.name;
    EXPECT_FALSE(succeeded);
    // Only the lower bound is checked; how much later the failure arrives depends on the machine.
    if (c.code == Constants::ErrorCode_02) {
      EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(300)) << "waits its time limit";
    }
  }
  // The failure handler may be null but the success handler may not, and that is reported by an
  // exception, not by a code.
  EXPECT_THROW(manager->TryConnectAsync("127.0.0.1", server.port(), nullptr, nullptr), std::invalid_argument);
}

TEST_F(SessionManagerTest, AsyncConnectWithoutATimeLimitWaitsTheDefault) {
  // The manager's default is SessionTimeout (8,000 ms); a connector with a short default shows
  // the rule without the wait.
  qvtest::FullBacklogListener stalled;
  // 200 is the default limit in milliseconds. The 0 passed as the last argument below selects it.
  Connector connector(manager->ConnectionHost(), 200);
  // Atomic because the callback comes from another thread: a connector used directly does not go
  // through the frames, and none run here.
  std::atomic<int> code{0};
  const auto start = std::chrono::steady_clock::now();
  connector.AllocateConnectionAsync(
      "127.0.0.1", stalled.port(), [](std::shared_ptr<Interface::IConnection>) {}, [&](int failure) { code = failure; },
      0);
  // The 5 s bound makes a callback that never comes fail the test instead of hanging it.
  while (code == 0 && std::chrono::steady_clock::now() - start < std::chrono::seconds(5))
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_EQ(code, Constants::ErrorCode_02);
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(200));
  // Used directly, the connector requires both handlers, so each is left out in turn.
  EXPECT_THROW(connector.AllocateConnectionAsync(
                   "127.0.0.1", 1, nullptr, [](int) {}, 0),
               std::invalid_argument);
  EXPECT_THROW(connector.AllocateConnectionAsync(
                   "127.0.0.1", 1, [](auto) {}, nullptr, 0),
               std::invalid_argument);
}

TEST_F(SessionManagerTest, TimeToLiveIsClamped) {
  struct Case {
    int ttl;
    int expected;  // 0: the system's default stays
  };
  // Values are held between 32 and 255: 10 becomes 32, 300 becomes 255 and 100 stays. 0 does not
  // count as too low; it leaves the socket untouched.
  for (const Case& c : {Case{10, 32}, Case{300, 255}, Case{100, 100}, Case{0, 0}}) {
    asio::ip::tcp::socket socket(SocketService::Context());
    // Options can only be read or set on an open socket.
    socket.open(asio::ip::tcp::v4());
    // The system's default differs between machines, so it is read first to have something to
    // compare the 0 case with.
    asio::ip::unicast::hops before;
    socket.get_option(before);
    Connector::ApplyTtl(socket, c.ttl);
    asio::ip::unicast::hops after;
    socket.get_option(after);
    EXPECT_EQ(after.value(), c.expected == 0 ? before.value() : c.expected) << c.ttl;
  }
  manager->set_Ttl(10);
  // The property gives back the 10 that was set; the clamp is applied to the socket, not to the
  // stored value.
  EXPECT_EQ(manager->Ttl(), 10);
  std::shared_ptr<Session> session;
  EXPECT_TRUE(manager->TryConnect("127.0.0.1", server.port(), session)) << "connects with the time-to-live set";
}

// A move swaps the connection under a session that stays the same object: the id map drops the old
// id and gains the new one, and the address key still leads to the session.
TEST_F(SessionManagerTest, ReAllocationMovesTheSessionToANewConnection) {
  std::shared_ptr<Session> session;
  ASSERT_TRUE(manager->TryConnect("127.0.0.1", server.port(), session));
  EXPECT_FALSE(manager->ReAllocateConnection(session)) << "not allowed by the session";
  session->set_AutoReAllocateConnect(true);
  const int64_t before = session->Connection()->ConnectionId();
  std::vector<std::pair<int, Bytes>> broadcasts;
  // Registered before the move, so a broadcast received afterwards shows that the handler came
  // along.
  session->RegisterBroadcastHandler([&](int command, const Bytes& data) { broadcasts.emplace_back(command, data); });
  ASSERT_TRUE(manager->ReAllocateConnection(session));
  const int64_t after = session->Connection()->ConnectionId();
  EXPECT_NE(after, before);
  EXPECT_TRUE(log_.Contains("Session ReAllocateConnection [" + std::to_string(after) + "]"));
  EXPECT_FALSE(manager->IdSessionMap().TryGet(before));
  EXPECT_EQ(manager->IdSessionMap().TryGet(after).value_or(nullptr), session);
  EXPECT_EQ(manager->IpSessionMap().TryGet(SessionManager::ToKey("127.0.0.1", server.port())).value_or(nullptr),
            session);

  // One request draws two frames: a broadcast with message id 0 and command 51, then the echo that
  // answers the request. Both have to arrive over the new connection.
  server.On(50, [](qvtest::Peer& p, const ClientFrame& f) {
    p.Write(qvtest::AnswerFrame(4, 0, 0, 51, Bytes{5}));
    GameServer::Echo(p, f);
  });
  Bytes answer;
  session->Request(
      50, Bytes{8}, 0, [&](int, const Bytes& data) { answer = data; }, nullptr);
  ASSERT_TRUE(FramesUntil([&] { return !answer.empty() && !broadcasts.empty(); }));
  EXPECT_EQ(answer, Bytes{8});
  // Peers count from 0 in the order they were accepted, so 1 is the second connection.
  EXPECT_EQ(server.Received().back().peer, 1) << "sent on the new connection";
}

TEST_F(SessionManagerTest, CloseAndQuitDisconnectEverySession) {
  // A second server gives a second port and so a second key; with one server both connects would
  // return the same session.
  GameServer other;
  std::shared_ptr<Session> a, b;
  ASSERT_TRUE(manager->TryConnect("127.0.0.1", server.port(), a));
  ASSERT_TRUE(manager->TryConnect("127.0.0.1", other.port(), b));
  std::vector<int> codes;
  a->RegisterDisconnectHandler([&](int code) { codes.push_back(code); });
  b->RegisterDisconnectHandler([&](int code) { codes.push_back(code); });
  engine().Quit();
  ASSERT_TRUE(FramesUntil([&] { return codes.size() == 2; }));
  // Quitting the engine counts as a close from this side, so both sessions report 1.
  EXPECT_EQ(codes, (std::vector<int>{1, 1}));
}

TEST_F(SessionManagerTest, SessionsAreTickedOncePerSecond) {
  std::shared_ptr<Session> session;
  ASSERT_TRUE(manager->TryConnect("127.0.0.1", server.port(), session));
  // Shorter than the one-second tick, so the tick sets the pace. At one ping per 0.25 s, 3.5 s
  // would give 14 pings instead of 3.
  session->set_AutoPingTime(0.25f);  // due at every tick
  auto pings = [&] {
    int n = 0;
    // Type 0 marks a ping frame.
    for (const ClientFrame& f : server.Received()) n += f.type == 0;
    return n;
  };
  Frames(70, 0.05);  // 3.5 s of frames: three ticks
  server.WaitUntil([&] { return pings() >= 3; }, std::chrono::milliseconds(500));
  EXPECT_EQ(pings(), 3);
}

}  // namespace
