/*
 * Checks a session from request to callback against a game server in the same process, along with
 * its pings and its end. A request leaves at once, its answer is taken in on another thread, and
 * the session's request callbacks run on the main thread at a later frame. Two kinds of time are
 * in play: Seconds moves the manual clock that drives pings and time-outs, while WaitUntil and
 * FramesUntil wait in real time for the server. A disconnect finishes a session for good: it
 * leaves the manager's maps, loses its handlers and refuses later requests.
 */
#include "net/session.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/engine.h"
#include "net/constants.h"
#include "net/session_manager.h"
#include "net/support/game_server.h"
#include "net/support/net_engine_test.h"

namespace {

using namespace qv::Assets::Network;
using qvtest::AnswerFrame;
using qvtest::ClientFrame;
using qvtest::GameServer;
using qvtest::Peer;

class SessionTest : public qvtest::NetEngineTest {
 protected:
  // While a session for this address is registered, another call returns that same session. A test
  // that wants a new one must first let the old one end.
  std::shared_ptr<Session> Connect() {
    std::shared_ptr<Session> session;
    EXPECT_TRUE(manager->TryConnect(server.host(), server.port(), session));
    return session;
  }
  // Counts pings over the whole life of the server, across sessions, so a test with several rounds
  // compares with a count taken earlier.
  int PingsSeen() const {
    int n = 0;
    for (const ClientFrame& f : server.Received()) n += f.type == 0;
    return n;
  }
  // Waits briefly in real time for the server to have seen `n` pings; true when it has exactly.
  bool ServerSawPings(int n) const {
    // The condition is never true, so the full 30 ms pass. Stopping at the n-th ping would miss
    // one too many.
    server.WaitUntil([&] { return false; }, std::chrono::milliseconds(30));
    return PingsSeen() == n;
  }
  // Moves in quarter seconds, so the once-per-second work in between gets its turn. 6.25 gives 25
  // frames; a remainder below 0.25 is cut off.
  void Seconds(double seconds) { Frames(static_cast<int>(seconds / 0.25), 0.25); }

  GameServer server;
  SessionManager* manager = SessionManager::Instance();
};

// Requests and pings draw from one counter, so the ping takes 2 and the next request gets 3. Null
// callbacks are allowed for both.
TEST_F(SessionTest, MessageIdsAreOneSequenceForRequestsAndPings) {
  auto session = Connect();
  EXPECT_EQ(session->Request(5, {}, 0, nullptr, nullptr), 1);
  session->SendPing(nullptr, nullptr);
  EXPECT_EQ(session->Request(5, {}, 0, nullptr, nullptr), 3);
  ASSERT_TRUE(server.WaitUntil([&] { return server.Received().size() == 3; }));
  std::vector<int32_t> ids;
  for (const ClientFrame& f : server.Received()) ids.push_back(f.messageId);
  EXPECT_EQ(ids, (std::vector<int32_t>{1, 2, 3}));
}

TEST_F(SessionTest, AnswersAndFailuresComeBackOnTheMainThreadAtALaterDrain) {
  server.On(7, [](Peer& p, const ClientFrame& f) { p.Write(AnswerFrame(3, f.messageId, 7, 7, {})); });
  auto session = Connect();
  std::vector<std::pair<int, Bytes>> answers;
  std::vector<std::pair<int, int>> failures;
  std::vector<std::thread::id> threads;
  auto onResponse = [&](int id, const Bytes& data) {
    answers.emplace_back(id, data);
    threads.push_back(std::this_thread::get_id());
  };
  auto onFailed = [&](int id, int code) {
    failures.emplace_back(id, code);
    threads.push_back(std::this_thread::get_id());
  };
  const int first = session->Request(5, Bytes{1, 2, 3}, 0, onResponse, onFailed);
  const int second = session->Request(7, Bytes{}, 0, onResponse, onFailed);
  // Both requests have reached the server, and the sleep after this leaves time for the answers to
  // come back. With no frame run, they must still be waiting in the queue.
  ASSERT_TRUE(server.WaitUntil([&] { return server.Received().size() == 2; }));
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_TRUE(answers.empty() && failures.empty()) << "nothing runs outside a drain";
  ASSERT_TRUE(FramesUntil([&] { return answers.size() + failures.size() == 2; }));
  // Command 5 is echoed and command 7 is answered with error code 7. Each callback gets the id
  // that its Request call returned, which is how one handler can serve several requests.
  EXPECT_EQ(answers, (std::vector<std::pair<int, Bytes>>{{first, Bytes{1, 2, 3}}}));
  EXPECT_EQ(failures, (std::vector<std::pair<int, int>>{{second, 7}}));
  for (auto id : threads) EXPECT_EQ(id, std::this_thread::get_id());
}

TEST_F(SessionTest, CredentialsTravelWithRequestsButNeverReachTheLog) {
  auto session = Connect();
  session->SetAuth(12, "s3cret-token");
  session->Request(5, Bytes{1}, 0, nullptr, nullptr);
  session->SendPing(nullptr, nullptr);
  ASSERT_TRUE(server.WaitUntil([&] { return server.Received().size() == 2; }));
  // Frame 0 is the request and frame 1 the ping, in the order they were sent.
  ClientFrame request = server.Received()[0];
  EXPECT_TRUE(request.authenticated);
  EXPECT_EQ(request.userId, 12);
  EXPECT_EQ(request.token, "s3cret-token");
  EXPECT_FALSE(server.Received()[1].authenticated) << "pings carry no credentials";
  // Lets the answers be handled before the log is searched, so lines written on the way back are
  // covered too.
  Frames(5);
  EXPECT_FALSE(log_.Contains("s3cret-token"));
}

// The session replaces the message id of a ready-made request, 99 here, with its own next one, but
// leaves the user id and token that the request already has.
TEST_F(SessionTest, ReadyMadeRequestsKeepTheirOwnRetriesAndCredentials) {
  auto session = Connect();
  session->SetAuth(1, "session-token");
  auto request = std::make_shared<Request>(99, 5, Bytes{}, 3);
  request->set_UserId(44);
  request->set_Token("own");
  int answeredId = 0;
  EXPECT_EQ(session->Request(
                request, [&](int id, const Bytes&) { answeredId = id; }, nullptr),
            1);
  ASSERT_TRUE(FramesUntil([&] { return answeredId != 0; }));
  EXPECT_EQ(answeredId, 1);
  EXPECT_EQ(server.Received()[0].userId, 44);
  EXPECT_EQ(server.Received()[0].token, "own");
}

TEST_F(SessionTest, BroadcastsReachTheHandlerOnlyWhenOneIsRegistered) {
  // Sends no answer to the request itself, so the broadcast is the only thing that comes back.
  server.On(60, [](Peer& p, const ClientFrame&) { p.Write(AnswerFrame(4, 0, 0, 61, Bytes{6})); });
  auto session = Connect();
  std::vector<std::pair<int, Bytes>> got;
  session->RegisterBroadcastHandler([&](int command, const Bytes& data) { got.emplace_back(command, data); });
  session->Request(60, {}, 0, nullptr, nullptr);
  ASSERT_TRUE(FramesUntil([&] { return !got.empty(); }));
  EXPECT_EQ(got[0], (std::pair<int, Bytes>{61, Bytes{6}}));
}

// With an interval of 5 s the session ends after more than 2 x 5 + 10 = 20 s of silence. A
// broadcast breaks the silence only if a handler takes it: with one, 6.25 s have passed since
// then; without one, 21.25 s since the start.
TEST_F(SessionTest, ABroadcastWithoutHandlerDoesNotRefreshTheLink) {
  // The server answers pings with a broadcast only. A ping the script sends refreshes nothing
  // itself, so the broadcast is the only thing the session could have heard.
  server.OnPing([](Peer& p, const ClientFrame&) { p.Write(AnswerFrame(4, 0, 0, 61, Bytes{6})); });
  for (bool withHandler : {false, true}) {
    auto session = Connect();
    int disconnected = 0;
    session->RegisterDisconnectHandler([&](int code) { disconnected = code; });
    if (withHandler) session->RegisterBroadcastHandler([](int, const Bytes&) {});
    Seconds(15);
    const int pings = PingsSeen();
    session->SendPing(nullptr, nullptr);
    ASSERT_TRUE(server.WaitUntil([&] { return PingsSeen() == pings + 1; }));
    // Frames of length 0 let the broadcast be handled in real time while the manual clock stands
    // still.
    FramesUntil([] { return false; }, std::chrono::milliseconds(30), 0);
    Seconds(6.25);  // 21 s after creation, 6 s after the broadcast
    // Turned on only now; set earlier, automatic pings would be sent and their answers would blur
    // the silence being measured.
    session->set_AutoPingTime(5);
    // Long enough to include a one-second tick, at which the silence is judged.
    Seconds(1.5);
    FramesUntil([&] { return disconnected != 0; }, std::chrono::milliseconds(300), 0);
    EXPECT_EQ(disconnected, withHandler ? 0 : Constants::ErrorCode_03) << "with handler: " << withHandler;
    // Both rounds use the same address, so the first session must be gone before Connect can make
    // a new one.
    SessionManager::TryDisConnect(session);
    ASSERT_TRUE(FramesUntil([&] { return manager->IdSessionMap().Count() == 0; }));
  }
}

TEST_F(SessionTest, DisconnectCodes) {
  server.On(20, [](Peer& p, const ClientFrame&) { p.Close(); });
  server.On(21, [](Peer& p, const ClientFrame&) { p.Write(Bytes{19, 0, 0, 0}); });
  // Zeros that inflate past the 16 MiB cap of a compressed answer.
  const Bytes bomb = qvtest::Gzip(Bytes(kMaxInflatedAnswerSize + 1, 0));
  server.On(22, [&](Peer& p, const ClientFrame& f) { p.Write(AnswerFrame(6, f.messageId, 0, 22, bomb)); });
  struct Case {
    const char* name;
    int command;  // 0: the client closes
    int code;
  };
  // The code tells who ended the connection and why: 1 for this side, 3 for the server, 2 for data
  // that breaks the protocol.
  for (const Case& c :
       {Case{"closed locally", 0, 1}, Case{"closed by the server", 20, 3}, Case{"protocol error", 21, 2}}) {
    auto session = Connect();
    std::vector<int> codes;
    session->RegisterDisconnectHandler([&](int code) { codes.push_back(code); });
    if (c.command == 0) {
      SessionManager::TryDisConnect(session);
    } else {
      session->Request(c.command, {}, 0, nullptr, nullptr);
    }
    ASSERT_TRUE(FramesUntil([&] { return !codes.empty(); })) << c.name;
    // Keeps running frames for another 50 ms, so that a second report would be caught.
    FramesUntil([] { return false; }, std::chrono::milliseconds(50));
    EXPECT_EQ(codes, std::vector<int>{c.code}) << c.name << ": reported once";
    EXPECT_FALSE(session->Active());
  }
}

TEST_F(SessionTest, AfterADisconnectTheSessionIsFinished) {
  auto session = Connect();
  session->set_AutoPingTime(5);
  session->RegisterBroadcastHandler([](int, const Bytes&) {});
  bool told = false;
  session->RegisterDisconnectHandler([&](int) { told = true; });
  SessionManager::TryDisConnect(session);
  ASSERT_TRUE(FramesUntil([&] { return told; }));
  // The end switches automatic pings off and empties both events, so a finished session no longer
  // holds what its handlers captured.
  EXPECT_EQ(session->AutoPingTime(), 0);
  EXPECT_TRUE(session->OnBroadcastEvent.Empty());
  EXPECT_TRUE(session->OnDisconnectedEvent.Empty());
  EXPECT_EQ(manager->IdSessionMap().Count(), 0u);
  EXPECT_EQ(manager->IpSessionMap().Count(), 0u);

  int failed = 0;
  session->Request(5, {}, 0, nullptr, [&](int, int code) { failed = code; });
  // Even a request refused at once reports through the queue, so a caller never gets its failure
  // callback from inside Request.
  EXPECT_EQ(failed, 0) << "reported on the main thread, at a drain";
  ASSERT_TRUE(FramesUntil([&] { return failed != 0; }));
  EXPECT_EQ(failed, Constants::ErrorCode_14);

  // The address key was freed, so the same address gives a new session. The old one is not
  // revived.
  auto again = Connect();
  EXPECT_NE(again, session);
}

TEST_F(SessionTest, RequestsWaitingOnADestroyedSessionFailWithTheCloseCode) {
  // No session reports the drop of a destroyed session's connection, so the requests waiting
  // on it end with the drop's code, 1 for a close, instead of waiting for ever.
  server.On(9, [](Peer&, const ClientFrame&) {});  // never answered
  struct Case {
    const char* name;
    // Runs before the request. In the first case the session has left the manager but its
    // connection is still open, so the request can go out.
    std::function<void(const std::shared_ptr<Session>&)> destroy;  // before the request
    std::function<void(const std::shared_ptr<Session>&)> end;      // while it waits
  };
  const Case cases[] = {
      {"the session destroyed, then closed", [&](const auto& s) { manager->Destroy(s); },
       [](const auto& s) { SessionManager::TryDisConnect(s); }},
      {"the session manager destroyed", [](const auto&) {},
       [&](const auto&) { engine::DestroyImmediate(manager->gameObject()); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Fetched in each round, because a case may destroy the object behind the pointer.
    manager = SessionManager::Instance();
    auto session = Connect();
    c.destroy(session);
    std::vector<int> failed;
    int answered = 0;
    // The server counts over both rounds, so arrival is judged against the count before this
    // request.
    const int sent = server.ReceivedCount(9);
    session->Request(
        9, {}, 0, [&](int, const Bytes&) { ++answered; }, [&](int, int code) { failed.push_back(code); });
    ASSERT_TRUE(server.WaitUntil([&] { return server.ReceivedCount(9) > sent; })) << "sent, and waiting";
    c.end(session);
    EXPECT_TRUE(failed.empty()) << "reported on the main thread, at a drain";
    ASSERT_TRUE(FramesUntil([&] { return !failed.empty(); }));
    EXPECT_EQ(failed, std::vector<int>{Constants::ErrorCode_01});
    // 10 s of frames, past the 8 s a request waits. A time-out that had outlived the close would
    // add a second failure.
    Frames(100, 0.1);  // past the request time-out
    EXPECT_EQ(failed.size(), 1u) << "one end only";
    EXPECT_EQ(answered, 0);

    failed.clear();
    session->Request(9, {}, 0, nullptr, [&](int, int code) { failed.push_back(code); });
    ASSERT_TRUE(FramesUntil([&] { return !failed.empty(); }));
    // The first request had been sent and got the close's code, 1. This one has no connection to
    // go out on and gets 14.
    EXPECT_EQ(failed, std::vector<int>{Constants::ErrorCode_14}) << "a later request is refused";
  }
}

// The handler connects to the address whose session is just ending. The old session must have left
// the maps before the handler runs, or TryConnect would hand the dying one back.
TEST_F(SessionTest, AHandlerThatConnectsAgainGetsANewSession) {
  auto session = Connect();
  std::shared_ptr<Session> fresh;
  session->RegisterDisconnectHandler([&](int) { manager->TryConnect(server.host(), server.port(), fresh); });
  SessionManager::TryDisConnect(session);
  ASSERT_TRUE(FramesUntil([&] { return fresh != nullptr; }));
  EXPECT_NE(fresh, session);
  EXPECT_TRUE(fresh->Active());
  std::optional<std::shared_ptr<Session>> byKey =
      manager->IpSessionMap().TryGet(SessionManager::ToKey(server.host(), server.port()));
  ASSERT_TRUE(byKey);
  EXPECT_EQ(*byKey, fresh) << "the old session's end did not unregister the new one";
  // One entry means the old id has gone and the new one was not removed with it.
  EXPECT_EQ(manager->IdSessionMap().Count(), 1u);
}

TEST_F(SessionTest, TheEndOfAnOverlappedSessionLeavesTheAddressToTheOther) {
  // Two overlapping asynchronous connects to one address both succeed; the later takes the key.
  std::vector<std::shared_ptr<Session>> made;
  // Both connects start before a frame can deliver the first, so neither finds a session for the
  // address and each makes its own.
  for (int i = 0; i < 2; ++i)
    manager->TryConnectAsync(
        server.host(), server.port(), [&](std::shared_ptr<Session> s) { made.push_back(s); }, nullptr);
  ASSERT_TRUE(FramesUntil([&] { return made.size() == 2; }));
  const std::string key = SessionManager::ToKey(server.host(), server.port());
  // Which of the two holds the key depends on the order they finished in, so it is looked up and
  // the other one is ended.
  std::shared_ptr<Session> holder = manager->IpSessionMap().TryGet(key).value_or(nullptr);
  std::shared_ptr<Session> other = holder == made[0] ? made[1] : made[0];
  ASSERT_NE(holder, nullptr);
  bool told = false;
  other->RegisterDisconnectHandler([&](int) { told = true; });
  SessionManager::TryDisConnect(other);
  ASSERT_TRUE(FramesUntil([&] { return told; }));
  // An ending session may free the address key only if the key still points to itself. Removing it
  // by text alone would cut off the holder, and the connect below would open a third session.
  EXPECT_EQ(manager->IpSessionMap().TryGet(key).value_or(nullptr), holder);
  EXPECT_EQ(manager->IdSessionMap().TryGet(holder->Connection()->ConnectionId()).value_or(nullptr), holder);
  std::shared_ptr<Session> again;
  ASSERT_TRUE(manager->TryConnect(server.host(), server.port(), again));
  EXPECT_EQ(again, holder);
}

// Registering replaces and does not add, so a caller that registers twice hears once, through the
// later handler.
TEST_F(SessionTest, ASecondDisconnectHandlerReplacesTheFirst) {
  auto session = Connect();
  std::vector<int> calls;
  session->RegisterDisconnectHandler([&](int) { calls.push_back(1); });
  session->RegisterDisconnectHandler([&](int) { calls.push_back(2); });
  SessionManager::TryDisConnect(session);
  ASSERT_TRUE(FramesUntil([&] { return !calls.empty(); }));
  EXPECT_EQ(calls, std::vector<int>{2});
}

// A ping that times out still counts as a callback and restarts the silence, so in normal running
// 20 s never build up. A suspend passes that limit in one step, before pings can fail in between.
TEST_F(SessionTest, SilentServerIsOnlyDroppedAfterASuspend) {
  server.OnPing([](Peer&, const ClientFrame&) {});  // pings are never answered; they time out locally
  auto session = Connect();
  int code = 0;
  session->RegisterDisconnectHandler([&](int c) { code = c; });
  session->set_AutoPingTime(5);
  Seconds(60);
  // Real time for the server to read the last pings; the clock stands still, so no new one falls
  // due.
  FramesUntil([] { return false; }, std::chrono::milliseconds(30), 0);
  EXPECT_EQ(code, 0) << "every ping fails within its time-out, which keeps the link";
  // 60 s at one ping per 5 s makes about 12; the lower bound leaves room for where the ticks fall.
  EXPECT_GE(PingsSeen(), 10);

  // A gap of 30 s is above the limit of 2 x 5 + 10 = 20 s.
  engine().manualClock()->Suspend(30);
  Frames(1);
  ASSERT_TRUE(FramesUntil([&] { return code != 0; }, std::chrono::seconds(5), 0));
  EXPECT_EQ(code, Constants::ErrorCode_03);
}

// Silence is measured from before the pings were turned on. A session that was idle with pings off
// can therefore end at the next tick, without getting a first ping to prove itself.
TEST_F(SessionTest, TurningPingsOnForALongSilentSessionEndsIt) {
  auto session = Connect();
  int code = 0;
  session->RegisterDisconnectHandler([&](int c) { code = c; });
  Seconds(21);  // more than 2 x 5 + 10 seconds without a callback
  session->set_AutoPingTime(5);
  // Covers at least one of the one-second ticks, where the check is made.
  Seconds(1.25);
  ASSERT_TRUE(FramesUntil([&] { return code != 0; }, std::chrono::seconds(5), 0));
  EXPECT_EQ(code, Constants::ErrorCode_03);
}

TEST_F(SessionTest, ARequestPushesTheNextAutomaticPingBack) {
  auto session = Connect();
  // Longer than the interval of 5 s, so a ping is due as soon as pings are on, yet below the 20 s
  // that would end the session.
  Seconds(10);
  session->set_AutoPingTime(5);
  Seconds(1);
  ASSERT_TRUE(server.WaitUntil([&] { return PingsSeen() == 1; }));
  Seconds(4);  // the next ping is due in about a second
  EXPECT_TRUE(ServerSawPings(1));
  // Sent at 15 s. The second ping would have come at about 16 s; the request moves it to about 20
  // s, so there is still one ping at 19 s and a second by 21 s.
  session->Request(5, {}, 0, nullptr, nullptr);
  Seconds(4);
  EXPECT_TRUE(ServerSawPings(1)) << "delayed by the full interval";
  Seconds(2);
  EXPECT_TRUE(server.WaitUntil([&] { return PingsSeen() == 2; }));
}

// A ping's success callback gets the pong itself, under the ping's id, which is 1 as the first
// number of this session.
TEST_F(SessionTest, PingCallbacksGetThePong) {
  auto session = Connect();
  std::shared_ptr<Interface::IResponse> pong;
  session->SendPing([&](const std::shared_ptr<Interface::IResponse>& r) { pong = r; }, nullptr);
  ASSERT_TRUE(FramesUntil([&] { return pong != nullptr; }));
  EXPECT_EQ(pong->MessageType(), Interface::MessageType::Pong);
  EXPECT_EQ(pong->MessageId(), 1);
}

TEST_F(SessionTest, BlockingPingOffTheMainThread) {
  auto session = Connect();
  bool ok = false;
  // The main thread is stuck in join and runs no frames, so the blocking ping has to finish
  // without them.
  std::thread([&] { ok = session->Ping(); }).join();
  EXPECT_TRUE(ok);
  auto unconnected = std::make_shared<Session>();
  EXPECT_FALSE(unconnected->Ping());
}

// A session made by hand has no host and no connection. It still hands out ids from 1, and
// updating, closing or destroying it does no more than let the failures come through the queue.
TEST_F(SessionTest, ASessionWithoutAConnectionFailsHarmlessly) {
  auto session = std::make_shared<Session>();
  int failed = 0, pingFailed = 0;
  EXPECT_EQ(session->Request(5, {}, 0, nullptr, [&](int, int code) { failed = code; }), 1);
  session->SendPing(nullptr, [&](int code) { pingFailed = code; });
  session->set_AutoPingTime(1);
  session->Update();
  SessionManager::TryDisConnect(session);
  manager->Destroy(session);
  // Both failures are delivered by these frames, each with code 14.
  Frames(2);
  EXPECT_EQ(failed, Constants::ErrorCode_14);
  EXPECT_EQ(pingFailed, Constants::ErrorCode_14);
  EXPECT_FALSE(session->Active());
}

}  // namespace
