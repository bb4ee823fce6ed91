/*
 * Drives a Host over scripted and real connections and checks how a sent request ends: with an
 * answer, with a failure code, or silently. Where a FakeConnection is used, the test calls
 * OnMessageReceived, OnSendCallback or OnDisconnected itself and moves the manual clock with
 * Frames; the other tests open a socket to a GameServer in the same process. Outcome gathers the
 * callbacks of a request behind a mutex, because answers arrive on the receiving thread and
 * time-outs on the main thread. The fake directory decides whether a failed send finds a session
 * and a replacement connection.
 */
#include "net/host.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

#include "engine/stress/stress.h"
#include "net/connector.h"
#include "net/constants.h"
#include "net/host/fakes.h"
#include "net/messages.h"
#include "net/session.h"
#include "net/socket_service.h"
#include "net/support/game_server.h"
#include "net/support/net_engine_test.h"
#include "net/task_factory.h"

namespace {

using namespace qv::Assets::Network;
using qvtest::AnswerFrame;
using qvtest::ClientFrame;
using qvtest::FakeConnection;
using qvtest::FakeDirectory;
using qvtest::GameServer;
using qvtest::Peer;
using Utility::TaskFactory;

// What the callbacks of one request saw.
struct Outcome {
  // Mutable because the const readers lock it too: they poll on the test thread while a callback
  // may be writing on the receiving thread.
  mutable std::mutex mutex;
  std::vector<int> failures;
  std::vector<std::shared_ptr<Interface::IResponse>> answers;
  // One entry per callback, success or failure, so the first entry belongs to whichever came
  // first.
  std::vector<std::thread::id> threads;

  // The handler captures this, so an Outcome must stay at its address for as long as its request
  // can still call back.
  Interface::OnSendResponsedHandler OnResponse() {
    return [this](const std::shared_ptr<Interface::IResponse>& r) {
      std::lock_guard lock(mutex);
      answers.push_back(r);
      threads.push_back(std::this_thread::get_id());
    };
  }
  Interface::OnSendFailedHandler OnFailed() {
    return [this](int code) {
      std::lock_guard lock(mutex);
      failures.push_back(code);
      threads.push_back(std::this_thread::get_id());
    };
  }
  // One lock covers both sizes, so the total can't mix the states before and after a callback.
  size_t calls() const {
    std::lock_guard lock(mutex);
    return failures.size() + answers.size();
  }
  // The copy is made under the lock, so the caller can compare it without holding the mutex.
  std::vector<int> failureCodes() const {
    std::lock_guard lock(mutex);
    return failures;
  }
};

class HostTest : public qvtest::NetEngineTest {
 protected:
  // The default member initialisers at the end of the class have run by now, so host and directory
  // already exist here.
  HostTest() {
    TaskFactory::Initialize();
    host->SetSessionDirectory(directory);
    directory->makeConnection = [this] { return Fake(); };
  }
  // The body of a destructor runs before the members go, so the host shuts down while the test
  // still holds the directory.
  ~HostTest() override { host->Shutdown(std::chrono::seconds(2)); }

  // Takes its id from the host, so fakes count in the host's own sequence. A sendResult other than
  // 0 makes sends on this connection fail with that code.
  std::shared_ptr<FakeConnection> Fake(int sendResult = 0) {
    auto connection = std::make_shared<FakeConnection>(host->NextConnectionId(), *host);
    connection->sendResult = sendResult;
    return connection;
  }
  // The directory maps the connection id to the session, which is how the host finds whom to
  // re-allocate or tell about a drop. Without the Bind the host reports that no session is bound.
  std::shared_ptr<Session> SessionOn(const std::shared_ptr<Interface::IConnection>& connection) {
    auto session = std::make_shared<Session>();
    session->set_Host(host);
    session->set_Connection(connection);
    directory->Bind(connection->ConnectionId(), session);
    return session;
  }
  // The connect blocks and throws on failure, so the host is handed a socket that is already open.
  // Receiving is a separate step, started once the connection object exists.
  std::shared_ptr<Interface::IConnection> Real(GameServer& server) {
    auto socket = std::make_unique<asio::ip::tcp::socket>(SocketService::Context());
    socket->connect(asio::ip::tcp::endpoint(asio::ip::make_address(server.host()), server.port()));
    auto connection = host->NewConnection(std::move(socket));
    connection->BeginReceive();
    return connection;
  }
  // Command 5 gets its payload echoed unless a test registers its own handler on the server, so
  // the default answer carries the bytes 1 and 2.
  static std::shared_ptr<Interface::IRequest> Req(int32_t id, int32_t command = 5, int32_t retries = 0) {
    return std::make_shared<Request>(id, command, Bytes{1, 2}, retries);
  }
  // The client's sizes: a few bytes in the stress build.
  std::shared_ptr<Host> host =
      Host::Create(static_cast<int>(engine::IoChunk(8192)), static_cast<int>(engine::IoChunk(8192)), 8000);
  std::shared_ptr<FakeDirectory> directory = std::make_shared<FakeDirectory>();
};

// Ids count upwards from 1001 for each host. A null socket is refused with an exception instead of
// getting an id.
TEST_F(HostTest, ConnectionIdsStartAt1001) {
  GameServer server;
  EXPECT_EQ(Real(server)->ConnectionId(), 1001);
  EXPECT_EQ(Real(server)->ConnectionId(), 1002);
  EXPECT_THROW(host->NewConnection(nullptr), std::invalid_argument);
}

TEST_F(HostTest, AnswersAreMatchedByMessageIdWithTheirErrorCodes) {
  GameServer server;
  server.On(7, [](Peer& p, const ClientFrame& f) { p.Write(AnswerFrame(3, f.messageId, 7, 7, Bytes{9})); });
  // The arguments are frame type, message id, error code, command and payload. Error code -1 with
  // command 8 shows that the code is what reaches OnFailed; the handler above uses 7 for both.
  server.On(8, [](Peer& p, const ClientFrame& f) { p.Write(AnswerFrame(6, f.messageId, -1, 8, Bytes{9})); });
  auto connection = Real(server);
  Outcome ok, seven, minusOne, ping;
  host->Send(connection, Req(1, 5), ok.OnResponse(), ok.OnFailed());
  host->Send(connection, Req(2, 7), seven.OnResponse(), seven.OnFailed());
  host->Send(connection, Req(3, 8), minusOne.OnResponse(), minusOne.OnFailed());
  host->Send(connection, std::make_shared<Ping>(4), ping.OnResponse(), ping.OnFailed());
  // Counts callbacks over all four requests, so one that called back twice could hide a missing
  // one. The checks below look at each request by itself.
  ASSERT_TRUE(FramesUntil([&] { return ok.calls() + seven.calls() + minusOne.calls() + ping.calls() == 4; }));

  ASSERT_EQ(ok.answers.size(), 1u);
  EXPECT_EQ(ok.answers[0]->Data(), (Bytes{1, 2}));
  EXPECT_NE(ok.threads[0], std::this_thread::get_id()) << "answers arrive on the receiving thread";
  // An error code other than 0 turns an answer into a failure, positive or negative alike: only
  // the code gets through and the payload is dropped.
  EXPECT_EQ(seven.failureCodes(), std::vector<int>{7});
  EXPECT_TRUE(seven.answers.empty());
  EXPECT_EQ(minusOne.failureCodes(), std::vector<int>{-1});
  ASSERT_EQ(ping.answers.size(), 1u);
  EXPECT_EQ(ping.answers[0]->MessageType(), Interface::MessageType::Pong);
  EXPECT_TRUE(log_.Contains("MsgReceived.Id:2, Type:Response"));
  EXPECT_TRUE(log_.Contains("MsgReceived.Id:3, Type:Response")) << "a ResponseV2 shows as Response";
}

// A broadcast takes the way through the directory to the session's handler, not through the table
// of pending requests. The request uses id 0 on purpose, so a lookup by message id would find it
// and wrongly call it back.
TEST_F(HostTest, BroadcastsGoToTheSessionAndAreNeverMatched) {
  GameServer server;
  // The payload is sent gzipped, and the handler must receive it unpacked as 4, 4.
  server.On(5, [](Peer& p, const ClientFrame&) { p.Write(AnswerFrame(7, 0, 0, 40, qvtest::Gzip(Bytes{4, 4}))); });
  auto connection = Real(server);
  auto session = SessionOn(connection);
  std::vector<std::pair<int, Bytes>> got;
  session->RegisterBroadcastHandler([&](int command, const Bytes& data) { got.emplace_back(command, data); });
  Outcome pending;
  auto request = Req(0, 5);  // message id 0: what a broadcast carries
  host->Send(connection, request, pending.OnResponse(), pending.OnFailed());
  ASSERT_TRUE(FramesUntil([&] { return !got.empty(); }));
  EXPECT_EQ(got[0], (std::pair<int, Bytes>{40, Bytes{4, 4}}));
  EXPECT_EQ(pending.calls(), 0u) << "the broadcast did not answer the request with id 0";
}

// The delay counts from the start of the current UTC second, so the wait depends on where in that
// second the send falls: nearly 8 s at its start, 7.5 s in its middle, little more than 7 s at its
// end.
TEST_F(HostTest, NoAnswerFailsWithElevenSevenToEightSecondsLaterOnTheMainThread) {
  auto connection = Fake();
  Outcome outcome;
  Frames(1, 0.5);  // half a second into a UTC second: the 8-second delay ends 7.5 s later
  host->Send(connection, Req(1), outcome.OnResponse(), outcome.OnFailed());
  // 29 frames of 0.25 s make 7.25 s, just short of the 7.5 s due time. The two frames after the
  // check make 7.75 s, just past it.
  Frames(29, 0.25);
  EXPECT_EQ(outcome.calls(), 0u) << "7.25 s";
  Frames(2, 0.25);
  EXPECT_EQ(outcome.failureCodes(), std::vector<int>{Constants::ErrorCode_11});
  EXPECT_EQ(outcome.threads.at(0), std::this_thread::get_id());

  // The time-out has taken the request off the pending table, so a late answer finds nothing: it
  // is logged and dropped, and the count of callbacks stays at 1.
  host->OnMessageReceived(*connection, std::make_shared<Response>(1, 5, 0, Bytes{}));
  EXPECT_EQ(outcome.calls(), 1u);
  EXPECT_TRUE(log_.Contains("Responsed. Can't find requestitem with " + std::to_string(connection->ConnectionId()) +
                            ", 1,CommandId:5"));
}

// Answer and time-out run on different threads, and whichever takes the pending request first must
// be the only one to call back. Sixty rounds with varying delays let either side win.
TEST_F(HostTest, AnAnswerRacingItsTimeOutCallsBackExactlyOnce) {
  GameServer server;
  // The fixed seed repeats the same sleeps in every run; the thread timing still varies.
  std::mt19937 random(7);
  server.On(5, [&](Peer& p, const ClientFrame& f) {
    // Ids give delays of 0, 1 or 2 ms, against a client sleep of 0 to 1.499 ms. For id 3 the
    // answer tends to win, for id 2 the time-out does.
    p.WriteAfter(std::chrono::milliseconds(f.messageId % 3), AnswerFrame(3, f.messageId, 0, 5, {}));
  });
  auto connection = Real(server);
  // Held by pointer because the handlers keep the address of their Outcome, which must not change
  // when the vector grows.
  std::vector<std::unique_ptr<Outcome>> outcomes;
  for (int32_t id = 1; id <= 60; ++id) {
    outcomes.push_back(std::make_unique<Outcome>());
    Outcome& o = *outcomes.back();
    host->Send(connection, Req(id), o.OnResponse(), o.OnFailed());
    // Make the time-out due at once and run it while the answer is on its way.
    engine().manualClock()->Advance(9.0);
    // The clock has jumped 9 s, past the longest wait of 8 s, so the time-out fires at the Tick
    // after this sleep.
    std::this_thread::sleep_for(std::chrono::microseconds(random() % 1500));
    engine().Tick();
    ASSERT_TRUE(FramesUntil([&] { return o.calls() > 0; }));
  }
  // The condition is never true, so this is a plain wait of 50 ms. An answer that lost its race
  // would show up here as a second callback.
  server.WaitUntil([&] { return false; }, std::chrono::milliseconds(50));  // let late answers land
  Frames(3);
  int answered = 0, timedOut = 0;
  for (const auto& o : outcomes) {
    EXPECT_EQ(o->calls(), 1u);
    // Each flag adds 0 or 1, so with one callback per request the two sums make 60. How they split
    // depends on timing and is not checked.
    answered += !o->answers.empty();
    timedOut += !o->failures.empty();
  }
  EXPECT_EQ(answered + timedOut, 60);
}

// The answer is handed to the host right after a single frame of 1.25 s, so the elapsed time is
// exactly 1250 ms on the manual clock.
TEST_F(HostTest, ResponeTimeCountsFromTheRegistration) {
  auto connection = Fake();
  Outcome outcome;
  host->Send(connection, Req(1), outcome.OnResponse(), outcome.OnFailed());
  Frames(1, 1.25);
  host->OnMessageReceived(*connection, std::make_shared<Response>(1, 5, 0, Bytes{}));
  ASSERT_EQ(outcome.answers.size(), 1u);
  EXPECT_EQ(outcome.answers[0]->ResponeTime(), 1250);
}

// The fake's send fails inside Send, so the outcome is complete when the call returns and no frame
// is needed. The host asks for a new connection first; as the directory refuses, the send's own
// code reaches the caller.
TEST_F(HostTest, SendFailureWithoutReAllocationPassesTheCodeOn) {
  auto connection = Fake(Constants::ErrorCode_13);
  SessionOn(connection);
  Outcome outcome;
  host->Send(connection, Req(1), outcome.OnResponse(), outcome.OnFailed());
  EXPECT_EQ(outcome.failureCodes(), std::vector<int>{13});
  // The attempt counts even though it was refused.
  EXPECT_EQ(directory->reallocations, 1);
  EXPECT_TRUE(log_.Contains("Reallocate session failed."));
  EXPECT_TRUE(log_.Contains("OnSendCallback Error Connect[" + std::to_string(connection->ConnectionId()) +
                            "] Message[1] Code[13]"));
}

// No session is bound to this connection, so there is nothing to re-allocate and code 14 goes
// straight to the caller.
TEST_F(HostTest, SendFailureWithoutASession) {
  auto connection = Fake(Constants::ErrorCode_14);
  Outcome outcome;
  host->Send(connection, Req(1), outcome.OnResponse(), outcome.OnFailed());
  EXPECT_EQ(outcome.failureCodes(), std::vector<int>{14});
  EXPECT_TRUE(log_.Contains("Can't find target session binded to connnection " +
                            std::to_string(connection->ConnectionId()) + "."));
}

TEST_F(HostTest, ResendsAreBoundedByTheRetryCount) {
  // Every connection fails every send; k retries give k + 1 sends, then 12.
  std::vector<std::shared_ptr<FakeConnection>> made;
  directory->allow = true;
  directory->makeConnection = [&] {
    made.push_back(Fake(Constants::ErrorCode_13));
    return made.back();
  };
  for (int retries : {0, 2, 5}) {
    made.clear();
    directory->reallocations = 0;
    // The first connection is made by hand; later ones are added by makeConnection. So made lists
    // them in the order they were used.
    made.push_back(Fake(Constants::ErrorCode_13));
    SessionOn(made.back());
    Outcome outcome;
    // With 2 retries the sends have try times 0, 1 and 2. The third failure asks for a third
    // re-allocation, and only then does the retry check end the request with code 12. All of this
    // happens within this one call.
    host->Send(made.back(), Req(1, 5, retries), outcome.OnResponse(), outcome.OnFailed());
    EXPECT_EQ(outcome.failureCodes(), std::vector<int>{Constants::ErrorCode_12}) << retries;
    EXPECT_EQ(directory->reallocations, retries + 1) << "re-allocation comes before the retry check";
    int sends = 0;
    std::vector<int> tryTimes;
    for (const auto& c : made)
      for (const auto& s : c->sent()) {
        ++sends;
        tryTimes.push_back(s.tryTimes);
      }
    EXPECT_EQ(sends, retries + 1);
    for (int i = 0; i <= retries; ++i) EXPECT_EQ(tryTimes[static_cast<size_t>(i)], i);
  }
  EXPECT_TRUE(log_.Contains("retry more than 5 times."));
}

// A request that moves to another connection is pending there only, and its response time starts
// again.
TEST_F(HostTest, AResentRequestIsMatchedOnTheNewConnection) {
  auto first = Fake();
  auto session = SessionOn(first);
  std::shared_ptr<FakeConnection> second;
  directory->allow = true;
  directory->makeConnection = [&] { return second = Fake(); };
  Outcome outcome;
  // One retry allows exactly the one resend that this test needs.
  auto request = Req(1, 5, 1);
  host->Send(first, request, outcome.OnResponse(), outcome.OnFailed());
  Frames(1, 2.0);
  // Called by the test in place of the connection, to act out a send that first seemed to work and
  // failed 2 s later.
  host->OnSendCallback(*first, request, Constants::ErrorCode_13);  // the send fails later on
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(session->Connection(), second);
  Frames(1, 0.5);
  // The answer carries the right message id but comes from the old connection. Requests are looked
  // up by connection and id together, so it matches nothing.
  host->OnMessageReceived(*first, std::make_shared<Response>(1, 5, 0, Bytes{}));
  EXPECT_EQ(outcome.calls(), 0u) << "not pending on the old connection any more";
  host->OnMessageReceived(*second, std::make_shared<Response>(1, 5, 0, Bytes{}));
  ASSERT_EQ(outcome.answers.size(), 1u);
  // Counted from the first send it would be 2500.
  EXPECT_EQ(outcome.answers[0]->ResponeTime(), 500) << "measured from the resend";
  EXPECT_EQ(request->TryTimes(), 1);
}

TEST_F(HostTest, ASentResultChangesNothing) {
  auto connection = Fake();
  Outcome outcome;
  auto request = Req(1);
  host->Send(connection, request, outcome.OnResponse(), outcome.OnFailed());
  host->OnSendCallback(*connection, request, 0);
  // An error code without a request leaves the pending one alone, just as result 0 does in the
  // call before. The answer below proves that it was still waiting.
  host->OnSendCallback(*connection, nullptr, 13);
  EXPECT_EQ(outcome.calls(), 0u);
  host->OnMessageReceived(*connection, std::make_shared<Response>(1, 5, 0, Bytes{}));
  EXPECT_EQ(outcome.answers.size(), 1u) << "still pending";
}

// While a session uses the connection, its disconnect handler is the one that hears of the drop;
// the requests pending there are discarded without a callback.
TEST_F(HostTest, AConnectionErrorDropsPendingRequestsAndTellsTheSession) {
  auto connection = Fake();
  auto session = SessionOn(connection);
  std::vector<int> codes;
  session->RegisterDisconnectHandler([&](int code) { codes.push_back(code); });
  Outcome a, b, c;
  host->Send(connection, Req(1), a.OnResponse(), a.OnFailed());
  host->Send(connection, Req(2), b.OnResponse(), b.OnFailed());
  host->Send(connection, Req(3), c.OnResponse(), c.OnFailed());
  host->OnConnectionError(*connection, {});
  host->OnDisconnected(*connection, Interface::NetError{});
  Frames(1);
  EXPECT_EQ(codes, std::vector<int>{2}) << "a connection error, then its close: one report";
  // 60 s of frames against a wait of at most 8 s: a time-out left behind by a dropped request
  // would have fired.
  Frames(600, 0.1);  // past every time-out
  EXPECT_EQ(a.calls() + b.calls() + c.calls(), 0u);
}

TEST_F(HostTest, RequestsLeftOnAConnectionNoSessionUsesFailWithTheDropCode) {
  // The session moved on (a re-allocation) while requests waited on its old connection: nobody
  // reports that connection's drop, so its requests end with the drop's code.
  auto old = Fake();
  auto session = SessionOn(old);
  Outcome waiting;
  host->Send(old, Req(1), waiting.OnResponse(), waiting.OnFailed());
  directory->allow = true;
  // Calls the directory directly, so the session moves but the waiting request is not resent and
  // stays pending on the old connection.
  ASSERT_TRUE(directory->ReAllocateConnection(session));
  std::vector<int> codes;
  session->RegisterDisconnectHandler([&](int code) { codes.push_back(code); });
  host->OnDisconnected(*old, Interface::NetError{});
  // Checked before a frame has run: the failure is called from within OnDisconnected.
  EXPECT_EQ(waiting.failureCodes(), std::vector<int>{Constants::ErrorCode_03});
  Frames(1);
  EXPECT_TRUE(codes.empty()) << "the session itself is fine";
}

// Neither the removal nor the 10 s of frames after it calls back. Removing the same id a second
// time is harmless.
TEST_F(HostTest, RemoveConnectionDiscardsSilently) {
  auto connection = Fake();
  Outcome outcome;
  host->Send(connection, Req(1), outcome.OnResponse(), outcome.OnFailed());
  host->RemoveConnection(connection->ConnectionId());
  host->RemoveConnection(connection->ConnectionId());
  Frames(100, 0.1);
  EXPECT_EQ(outcome.calls(), 0u);
}

TEST_F(HostTest, DisconnectAllClosesWithoutAReason) {
  GameServer server;
  auto first = Real(server);
  auto second = Real(server);
  std::vector<int> codes;
  for (const auto& c : {first, second})
    SessionOn(c)->RegisterDisconnectHandler([&](int code) { codes.push_back(code); });
  host->DisconnectAll();
  ASSERT_TRUE(FramesUntil([&] { return codes.size() == 2; }));
  // Code 1 stands for a close from this side. Each session reports it once.
  EXPECT_EQ(codes, (std::vector<int>{1, 1}));
}

}  // namespace
