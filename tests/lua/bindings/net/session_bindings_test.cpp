/*
 * Drives network sessions from Lua against an in-process game server and checks what reaches the
 * script callbacks. A test connects through the session manager, sends from the script, then runs
 * frames until the callbacks have filled the script list calls, whose joined text it compares.
 * Server handlers set with On shape the answers for chosen commands. Some tests also look at the
 * host side: the frames the server received, or the session object behind the script's global.
 */
#include <gmock/gmock.h>

#include "lua/bindings/delegation/lua_delegation.h"
// Every file that converts a byte-array callback needs the byte array push in sight.
#include "net/session_manager.h"
#include "net/support/game_server.h"
#include "net_bindings_fixture.h"

namespace nettest {
namespace {

using qv::Assets::Network::Session;
using qv::Assets::Network::SessionManager;
using qvtest::AnswerFrame;
using qvtest::ClientFrame;
using qvtest::GameServer;
using qvtest::Peer;
using testing::HasSubstr;

class SessionBindingsTest : public NetBindingsTest {
 protected:
  // The scripts below name the server only through these two globals, so they must be set before
  // the first connect.
  void SetUp() override {
    SetGlobal("host", server_.host());
    SetGlobal("port", static_cast<int>(server_.port()));
  }
  // Connects synchronously from the script; the session is the global "s".
  void Connect() {
    // ok and s are globals on purpose: each Run is its own chunk, and locals would not survive
    // into the next one.
    ASSERT_TRUE(Run("ok, s = Assets.Network.SessionManager.Instance:TryConnect(host, port)"));
    ASSERT_EQ(Eval("ok"), "true");
  }
  // Finds the same session from the host side, through the manager's map keyed by host and port.
  // It is null when the map has no entry, so callers check it before use.
  std::shared_ptr<Session> HostSession() {
    return SessionManager::Instance()
        ->IpSessionMap()
        .TryGet(SessionManager::ToKey(server_.host(), server_.port()))
        .value_or(nullptr);
  }

  GameServer server_;
};

TEST_F(SessionBindingsTest, RequestAnswersWithTheMessageIdAndTheDataAsAByteArray) {
  Connect();
  ASSERT_TRUE(Run(R"lua(
    s:SetAuth(42, "token")
    id = s:Request(7, "ping!", 0,
      function(messageId, data) note("ok " .. messageId .. " " .. type(data) .. " " .. #data .. " " .. data[1]) end,
      function(messageId, code) note("failed " .. messageId .. " " .. code) end)
  )lua"));
  EXPECT_EQ(Eval("id"), "1");
  ASSERT_TRUE(FramesUntil("#calls == 1"));
  // Message id 1, a userdata rather than a Lua string, the 5 bytes of "ping!", and 112, the byte
  // for 'p'. The byte array is therefore indexed from 1 in scripts.
  EXPECT_EQ(Eval("notes()"), "ok 1 userdata 5 112");
  const std::vector<ClientFrame> frames = server_.Received();
  ASSERT_EQ(frames.size(), 1u);
  // SetAuth ran before the request, so its user id and token travel in the frame itself.
  EXPECT_EQ(frames[0].userId, 42);
  EXPECT_EQ(frames[0].token, "token");
  EXPECT_EQ(Eval("s.Active"), "true");
}

TEST_F(SessionBindingsTest, AServerErrorCodeReachesTheFailureCallback) {
  // The answer repeats the request's message id, which is how the failure callback gets id 1 next
  // to the error code 77.
  server_.On(9, [](Peer& peer, const ClientFrame& frame) { peer.Write(AnswerFrame(3, frame.messageId, 77, 9, {})); });
  Connect();
  ASSERT_TRUE(
      Run("s:Request(9, '', 0, function() note('answered') end, "
          "function(messageId, code) note('failed ' .. messageId .. ' ' .. code) end)"));
  ASSERT_TRUE(FramesUntil("#calls == 1"));
  EXPECT_EQ(Eval("notes()"), "failed 1 77");
}

TEST_F(SessionBindingsTest, PingAnswersWithThePongObject) {
  Connect();
  ASSERT_TRUE(
      Run("s:SendPing(function(pong) note(pong.MessageType .. ' ' .. pong.ErrorCode .. ' ' .. "
          "tostring(pong.ResponeTime >= 0)) end, function(code) note('error ' .. code) end)"));
  ASSERT_TRUE(FramesUntil("#calls == 1"));
  // The response time varies from run to run, so the script only reports whether it is
  // non-negative.
  EXPECT_EQ(Eval("notes()"), "1 0 true");
}

TEST_F(SessionBindingsTest, BroadcastHandlerIsTheCallbackOfItsFunction) {
  // Answers command 5 with a frame that carries message id 0 and the request's data. The handler
  // sees 99 as the command and 3 bytes for 'abc', hence "99:3".
  server_.On(5, [](Peer& peer, const ClientFrame& frame) { peer.Write(AnswerFrame(4, 0, 0, 99, frame.data)); });
  Connect();
  ASSERT_TRUE(
      Run("onPush = function(commandId, data) note(commandId .. ':' .. #data) end "
          "s:RegisterBroadcastHandler(onPush) "
          "s:RegisterBroadcastHandler(onPush) "  // replaces: still one handler
          "s:Request(5, 'abc', 0, nil, nil)"));
  ASSERT_TRUE(FramesUntil("#calls == 1"));
  // Leaves room for a surplus call to show: two live handlers would make the record "99:3,99:3".
  Frames(3);
  EXPECT_EQ(Eval("notes()"), "99:3");

  // The same live function converts to the same callback object, so the holder finds it again.
  std::shared_ptr<Session> session = HostSession();
  ASSERT_TRUE(session);
  lua_getglobal(L(), "onPush");
  const Session::OnBroadcast again = engine::LuaType<Session::OnBroadcast>::Read(L(), -1);
  lua_pop(L(), 1);
  EXPECT_TRUE(session->OnBroadcastEvent.Remove(again));
  EXPECT_TRUE(session->OnBroadcastEvent.Empty());
  // A broadcast, then an echo answer: once the answer is in, the broadcast has been handled.
  ASSERT_TRUE(Run("s:Request(5, 'abc', 0, nil, nil) s:Request(7, 'x', 0, function() note('answered') end, nil)"));
  ASSERT_TRUE(FramesUntil("#calls == 2"));
  Frames(3);
  // The second broadcast added nothing, because the handler was removed; only the echo answer
  // follows the first entry.
  EXPECT_EQ(Eval("notes()"), "99:3,answered");
}

TEST_F(SessionBindingsTest, EachCallbackTypeIsDistinct) {
  Connect();
  // onCode is a global, which keeps the function alive, and with it the callback type it was first
  // converted to.
  ASSERT_TRUE(Run("onCode = function(code) note('code ' .. code) end s:RegisterDisconnectHandler(onCode)"));
  // The same shape (one integer) under another callback type: refused while the first is live.
  EXPECT_THAT(Try("s:SendPing(nil, onCode)"), HasSubstr("invalid cast"));
  ASSERT_TRUE(Run("Assets.Network.SessionManager.Instance:TryDisConnect(s)"));
  ASSERT_TRUE(FramesUntil("#calls == 1"));
  // The refused SendPing left no trace: the one entry comes from the disconnect handler, called
  // with code 1.
  EXPECT_EQ(Eval("notes()"), "code 1");
}

TEST_F(SessionBindingsTest, ConnectsAsynchronouslyAndReportsHostErrorsAsScriptErrors) {
  ASSERT_TRUE(
      Run("Assets.Network.SessionManager.Instance:TryConnectAsync(host, port, "
          "function(session) connected = session; note('connected') end, "
          "function(code) note('failed ' .. code) end, 0)"));
  ASSERT_TRUE(FramesUntil("#calls == 1"));
  EXPECT_EQ(Eval("notes()"), "connected");
  ASSERT_TRUE(Run("again, same = Assets.Network.SessionManager.Instance:TryConnect(host, port)"));
  // A second connect to an address that is already connected reports success.
  EXPECT_EQ(Eval("again"), "true");
  EXPECT_EQ(Eval("connected.Active"), "true");

  // A missing success callback raises in the call itself, as does a missing port; neither waits
  // for the failure callback.
  EXPECT_THAT(Try("Assets.Network.SessionManager.Instance:TryConnectAsync(host, port, nil, nil, 0)"),
              HasSubstr("onSuccess is null"));
  EXPECT_THAT(Try("Assets.Network.SessionManager.Instance:TryConnect(host)"), HasSubstr("bad argument"));
  ASSERT_TRUE(Run("Assets.Network.SessionManager.Instance.Ttl = 64 ttl = Assets.Network.SessionManager.Instance.Ttl"));
  EXPECT_EQ(Eval("ttl"), "64");
}

TEST_F(SessionBindingsTest, AScriptMadeSessionHasNoConnection) {
  // The manager's main-thread queue hands the failure back.
  ASSERT_TRUE(Run("manager = Assets.Network.SessionManager.Instance"));
  ASSERT_TRUE(Run("lone = Assets.Network.Session() lone.AutoPingTime = 2.5 lone.AutoReAllocateConnect = true"));
  EXPECT_EQ(Eval("lone.AutoPingTime .. ' ' .. tostring(lone.AutoReAllocateConnect) .. ' ' .. tostring(lone.Active)"),
            "2.5 true false");
  ASSERT_TRUE(Run("lone:Request(1, '', 0, nil, function(id, code) note(id .. ' ' .. code) end)"));
  ASSERT_TRUE(FramesUntil("#calls == 1"));
  // Without a connection the request does not raise: its failure callback gets message id 1 and
  // code 14, after frames have run.
  EXPECT_EQ(Eval("notes()"), "1 14");
  // Disconnecting and updating a session that was never connected must raise no error, or Run
  // would return false.
  ASSERT_TRUE(Run("Assets.Network.SessionManager.Instance:TryDisConnect(lone) lone:Update()"));
}

}  // namespace
}  // namespace nettest
