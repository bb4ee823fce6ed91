/*
 * Runs Connection over loopback sockets, with RecordingChannel as its host, and checks which
 * events it raises, in what order and with which codes. A request given to BeginSend reaches the
 * server, whose handler for that command writes an answer; the receive loop cuts the incoming
 * bytes into frames and reports them to the channel. The tests wait on the channel by event kind
 * and count, since the answers arrive asynchronously. Two tests use a bare acceptor that does not
 * read, to hold a packet in flight.
 */
#include "net/connection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <asio/read.hpp>
#include <asio/write.hpp>
#include <thread>

#include "net/connection/recording_channel.h"
#include "net/constants.h"
#include "net/messages.h"
#include "net/support/game_server.h"

namespace {

using namespace qv::Assets::Network;
using qvtest::AnswerFrame;
using qvtest::ClientFrame;
using qvtest::GameServer;
using qvtest::Peer;
using qvtest::RecordingChannel;
using Event = RecordingChannel::Event;

std::shared_ptr<Interface::IRequest> Req(int32_t id, int32_t command, Bytes data = {}) {
  return std::make_shared<Request>(id, command, std::move(data));
}

class ConnectionTest : public ::testing::Test {
 protected:
  // Called by each test and not from a SetUp, so that handlers and the write chunk can be set on
  // the server before the client connects.
  void Open(int saeBufferSize = 8192) {
    channel = std::make_shared<RecordingChannel>(saeBufferSize);
    connection = Connection::Create(77, qvtest::ConnectedSocket(server.port()), channel);
    connection->BeginReceive();
  }
  // Waits until the close has been reported before the members go away. If the test already closed
  // the connection, that event is on record and the wait returns at once.
  void TearDown() override {
    if (connection) {
      connection->BeginDisconnect(std::nullopt);
      channel->WaitFor(Event::Disconnected, 1);
    }
  }

  // Members are destroyed in reverse order, so the server outlives the fixture's references to the
  // connection and the channel.
  GameServer server;
  std::shared_ptr<RecordingChannel> channel;
  std::shared_ptr<Connection> connection;
};

TEST_F(ConnectionTest, RequestsGoOutWholeAndInOrder) {
  Open();
  // Bodies of 1,000, 2,000 and 3,000 bytes. No handler is set for command 5, so the wait below
  // relies on the server answering it by default.
  for (int32_t id = 1; id <= 3; ++id) connection->BeginSend(Req(id, 5, Bytes(static_cast<size_t>(id * 1000), 1)));
  ASSERT_TRUE(channel->WaitFor(Event::Message, 3));
  std::vector<int32_t> arrived;
  for (const ClientFrame& f : server.Received()) arrived.push_back(f.messageId);
  EXPECT_EQ(arrived, (std::vector<int32_t>{1, 2, 3}));
  std::vector<int32_t> sendResults;
  for (const Event& e : channel->events())
    if (e.kind == Event::Send) {
      EXPECT_EQ(e.code, 0);
      sendResults.push_back(e.messageId);
    }
  EXPECT_EQ(sendResults, (std::vector<int32_t>{1, 2, 3}));
}

TEST(ConnectionChunks, LargePacketsArriveIntactWhateverTheChunkSize) {
  // 20,000 bytes go out as 8192 + 8192 + 3616; with a 7-byte buffer as 2,858 chunks.
  for (int bufferSize : {8192, 7}) {
    GameServer server;
    auto channel = std::make_shared<RecordingChannel>(bufferSize);
    auto connection = Connection::Create(1, qvtest::ConnectedSocket(server.port()), channel);
    connection->BeginReceive();
    // The request's own header takes the other 20 of the 20,000 bytes. With 7-byte chunks, 2,857
    // full ones carry 19,999 bytes and the last carries a single byte.
    Bytes data(20'000 - 20);
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 31);
    connection->BeginSend(Req(1, 5, data));
    ASSERT_TRUE(channel->WaitFor(Event::Message, 1)) << bufferSize;
    std::vector<ClientFrame> frames = server.Received();
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].data, data) << bufferSize;
    connection->BeginDisconnect(std::nullopt);
    ASSERT_TRUE(channel->WaitFor(Event::Disconnected, 1));
  }
}

TEST(ConnectionPartialWrites, TheRestOfAChunkFollowsBeforeTheNext) {
  // A server that reads nothing until the client has sent everything forces partial sends: the
  // kernel's buffers fill and each chunk goes out in pieces.
  asio::io_context io;
  asio::ip::tcp::acceptor acceptor(io, asio::ip::tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0));
  // Set on the acceptor before the client connects, because an accepted socket takes its receive
  // buffer size from the listening one.
  acceptor.set_option(asio::socket_base::receive_buffer_size(4096));
  auto channel = std::make_shared<RecordingChannel>();
  auto socket = qvtest::ConnectedSocket(acceptor.local_endpoint().port());
  socket->set_option(asio::socket_base::send_buffer_size(4096));
  // Connecting first on the same thread does not block: the kernel completes the connection from
  // the listen backlog, and accept then picks it up.
  asio::ip::tcp::socket serverSide = acceptor.accept();
  auto connection = Connection::Create(1, std::move(socket), channel);

  Bytes data(3'000'000);
  // The pattern repeats every 251 bytes, which does not divide the chunk size. An 8192-byte chunk
  // shifts it by 160, so a repeated or swapped chunk shows up in the comparison.
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i % 251);
  auto request = std::make_shared<Request>(1, 5, data);
  // Built separately from the connection's own send, to compare with what arrives on the wire.
  Bytes expected = RequestProtocol().Build(*request)->Payload();
  connection->BeginSend(request);
  // Gives the client time to fill the small socket buffers. A slow machine can only make the next
  // check easier to pass, not break it.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(channel->Count(Event::Send), 0) << "the packet cannot have gone out yet";

  Bytes wire(expected.size());
  asio::read(serverSide, asio::buffer(wire));
  EXPECT_TRUE(wire == expected) << "bytes on the wire are the packet, in order";
  ASSERT_TRUE(channel->WaitFor(Event::Send, 1));
  // The first event has to be the send result: no receive loop was started and nothing has been
  // closed yet.
  EXPECT_EQ(channel->events()[0].code, 0);
  connection->BeginDisconnect(std::nullopt);
  channel->WaitFor(Event::Disconnected, 1);
}

TEST_F(ConnectionTest, FramesCutIntoPiecesAreGathered) {
  server.On(9, [](Peer& peer, const ClientFrame& f) {
    Bytes frame = AnswerFrame(3, f.messageId, 0, 9, Bytes(6, 4));  // 30 bytes: 3, then 27
    // Three bytes are less than the length field, so the receiver cannot yet know how long the
    // frame is. The delay lets them arrive in a receive of their own.
    peer.Write(Bytes(frame.begin(), frame.begin() + 3));
    peer.WriteAfter(std::chrono::milliseconds(30), Bytes(frame.begin() + 3, frame.end()));
  });
  Open();
  connection->BeginSend(Req(1, 9));
  ASSERT_TRUE(channel->WaitFor(Event::Message, 1));
  EXPECT_EQ(channel->Count(Event::Message), 1);
}

TEST_F(ConnectionTest, LargestAnswerInSmallPieces) {
  server.SetWriteChunk(1500);
  server.On(9, [](Peer& peer, const ClientFrame& f) {
    // MaxLength counts the 20 header bytes after the length field, which leaves 262,124 for data.
    // The whole frame is 262,148 bytes, or 175 pieces of at most 1500.
    peer.Write(AnswerFrame(3, f.messageId, 0, 9, Bytes(ResponseProtocol::MaxLength - 20, 0xAB)));
  });
  Open();
  connection->BeginSend(Req(1, 9));
  ASSERT_TRUE(channel->WaitFor(Event::Message, 1));
  const auto message = channel->events().back().message;
  ASSERT_NE(message, nullptr);
  EXPECT_EQ(message->Data(), Bytes(262'124, 0xAB));
}

TEST_F(ConnectionTest, OneByteWritesAndCoalescedWrites) {
  server.SetWriteChunk(1);
  server.On(9, [](Peer& peer, const ClientFrame& f) {
    Bytes burst;
    // The frames carry 0 to 3 data bytes, so they are 24, 25, 26 and 27 bytes long and the burst
    // is 102. With request id 1 their message ids are 10 to 13.
    for (int i = 0; i < 4; ++i) {
      Bytes frame = AnswerFrame(3, f.messageId * 10 + i, 0, 9, Bytes(static_cast<size_t>(i), 1));
      burst.insert(burst.end(), frame.begin(), frame.end());
    }
    peer.Write(burst);
  });
  Open();
  connection->BeginSend(Req(1, 9));
  ASSERT_TRUE(channel->WaitFor(Event::Message, 4));
  std::vector<int32_t> ids;
  for (const Event& e : channel->events())
    if (e.kind == Event::Message) ids.push_back(e.messageId);
  EXPECT_EQ(ids, (std::vector<int32_t>{10, 11, 12, 13}));
}

TEST_F(ConnectionTest, ReceiveLoopStartsOnce) {
  server.On(9, [](Peer& peer, const ClientFrame& f) {
    for (int i = 0; i < 50; ++i) peer.Write(AnswerFrame(3, f.messageId + i, 0, 9, Bytes(100, static_cast<uint8_t>(i))));
  });
  Open();
  // A second loop on the same socket would compete with the first for its bytes, and the 50 frames
  // could come out torn or out of order.
  connection->BeginReceive();
  connection->BeginReceive();
  connection->BeginSend(Req(1, 9));
  ASSERT_TRUE(channel->WaitFor(Event::Message, 50));
  // The request has id 1, so answer i has id i + 1 and is filled with the byte i. Checking both
  // catches a frame that was paired with another one's data.
  int expected = 1;
  for (const Event& e : channel->events())
    if (e.kind == Event::Message) {
      EXPECT_EQ(e.messageId, expected);
      EXPECT_EQ(e.message->Data(), Bytes(100, static_cast<uint8_t>(expected - 1)));
      ++expected;
    }
}

TEST_F(ConnectionTest, BadLengthIsAConnectionErrorThenAClose) {
  server.On(9, [](Peer& peer, const ClientFrame& f) {
    // A little-endian length of 19, one below the smallest allowed. The valid frame after it goes
    // out in the same write, to show that nothing is parsed beyond a bad length.
    Bytes bytes = {19, 0, 0, 0};
    Bytes valid = AnswerFrame(3, f.messageId, 0, 9, {});
    bytes.insert(bytes.end(), valid.begin(), valid.end());
    peer.Write(bytes);
  });
  Open();
  connection->BeginSend(Req(1, 9));
  ASSERT_TRUE(channel->WaitFor(Event::Disconnected, 1));
  std::vector<Event::Kind> kinds;
  for (const Event& e : channel->events())
    if (e.kind != Event::Send) kinds.push_back(e.kind);
  // Stops the test before the two index accesses below if events are missing.
  ASSERT_GE(kinds.size(), 2u);
  EXPECT_EQ(kinds[0], Event::Error);
  EXPECT_EQ(kinds[1], Event::Disconnected);
  EXPECT_EQ(channel->Count(Event::Message), 0) << "the rest of that receive is dropped";
  // Send completions may land anywhere between the other events: find the drop itself.
  const std::vector<Event> events = channel->events();
  auto disconnected =
      std::find_if(events.begin(), events.end(), [](const Event& e) { return e.kind == Event::Disconnected; });
  ASSERT_NE(disconnected, events.end());
  ASSERT_TRUE(disconnected->reason.has_value());
  EXPECT_EQ(disconnected->reason->message, "Bad protocol");
  EXPECT_FALSE(connection->Active());
}

TEST_F(ConnectionTest, RefusedMessageTypeClosesTheConnection) {
  // The frame is well formed except for type 2, which ResponseProtocol refuses by throwing. The
  // connection has to turn that throw into an error event and a close.
  server.On(9, [](Peer& peer, const ClientFrame& f) { peer.Write(AnswerFrame(2, f.messageId, 0, 9, {})); });
  Open();
  connection->BeginSend(Req(1, 9));
  ASSERT_TRUE(channel->WaitFor(Event::Disconnected, 1));
  EXPECT_GE(channel->Count(Event::Error), 1);
}

TEST_F(ConnectionTest, ServerCloseHasASocketReasonWithCodeZero) {
  server.On(9, [](Peer& peer, const ClientFrame&) { peer.Close(); });
  Open();
  connection->BeginSend(Req(1, 9));
  ASSERT_TRUE(channel->WaitFor(Event::Disconnected, 1));
  Event disconnected;
  for (const Event& e : channel->events())
    if (e.kind == Event::Disconnected) disconnected = e;
  ASSERT_TRUE(disconnected.reason.has_value());
  // A close by the server does carry a reason, of kind Socket with code 0, but raises no Error
  // event. A protocol failure raises Error first.
  EXPECT_EQ(disconnected.reason->kind, Interface::NetError::Kind::Socket);
  EXPECT_EQ(disconnected.reason->socketErrorCode, 0);
  EXPECT_EQ(channel->Count(Event::Error), 0);
}

TEST_F(ConnectionTest, CloseMidFrameDeliversNothing) {
  server.On(9, [](Peer& peer, const ClientFrame& f) {
    Bytes frame = AnswerFrame(3, f.messageId, 0, 9, Bytes(100, 1));
    // 50 of 124 bytes: the whole header and 26 of the 100 data bytes. The length is known and
    // valid, so the parser is still waiting when the close comes.
    peer.Write(Bytes(frame.begin(), frame.begin() + 50));
    peer.Close();
  });
  Open();
  connection->BeginSend(Req(1, 9));
  ASSERT_TRUE(channel->WaitFor(Event::Disconnected, 1));
  EXPECT_EQ(channel->Count(Event::Message), 0);
}

TEST_F(ConnectionTest, ClosesOnceWhicheverSideAsks) {
  Open();
  // Either thread may win, so the reason that gets reported is not fixed and only the number of
  // reports is checked.
  std::thread a([&] { connection->BeginDisconnect(std::nullopt); });
  std::thread b([&] { connection->BeginDisconnect(Interface::NetError{Interface::NetError::Kind::Raised, 0, "x"}); });
  a.join();
  b.join();
  connection->BeginDisconnect(std::nullopt);
  ASSERT_TRUE(channel->WaitFor(Event::Disconnected, 1));
  // WaitFor returns at the first report; the pause gives a wrong second one time to arrive before
  // the count.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(channel->Count(Event::Disconnected), 1);
}

TEST_F(ConnectionTest, SendAfterTheCloseIsRefusedOnTheCallersThread) {
  Open();
  connection->BeginDisconnect(std::nullopt);
  ASSERT_TRUE(channel->WaitFor(Event::Disconnected, 1));
  // Nothing was sent in this test, so the wait runs out its 50 ms and its result is ignored.
  channel->WaitFor(Event::Send, 1, std::chrono::milliseconds(50));  // settle
  const size_t before = channel->events().size();
  connection->BeginSend(Req(5, 9));
  std::vector<Event> events = channel->events();
  ASSERT_EQ(events.size(), before + 1) << "reported before BeginSend returned";
  EXPECT_EQ(events.back().kind, Event::Send);
  EXPECT_EQ(events.back().code, Constants::ErrorCode_14);
  // The callback runs inside BeginSend. A host that holds a non-recursive lock while it calls
  // BeginSend and takes the same lock in OnSendCallback would deadlock here.
  EXPECT_EQ(events.back().thread, std::this_thread::get_id());
}

TEST(ConnectionClose, ItemsWaitingBehindTheOneInFlightGetFourAfterTheDisconnect) {
  // The server reads nothing, so a large packet stays in flight while two more wait behind it.
  asio::io_context io;
  asio::ip::tcp::acceptor acceptor(io, asio::ip::tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0));
  auto channel = std::make_shared<RecordingChannel>();
  auto socket = qvtest::ConnectedSocket(acceptor.local_endpoint().port());
  asio::ip::tcp::socket serverSide = acceptor.accept();
  auto connection = Connection::Create(1, std::move(socket), channel);
  connection->BeginSend(std::make_shared<Request>(1, 5, Bytes(8'000'000, 1)));
  connection->BeginSend(std::make_shared<Request>(2, 5, Bytes{}));
  connection->BeginSend(std::make_shared<Request>(3, 5, Bytes{}));
  connection->BeginDisconnect(std::nullopt);
  // Each of the three requests must get a result, whether it was in flight or still waiting.
  ASSERT_TRUE(channel->WaitFor(Event::Send, 3));

  std::vector<Event> events = channel->events();
  std::vector<std::pair<int, int32_t>> afterClose;  // (code, id) of send results after the disconnect
  bool closed = false;
  for (const Event& e : events) {
    if (e.kind == Event::Disconnected) closed = true;
    if (e.kind == Event::Send && e.messageId != 1) {
      EXPECT_TRUE(closed) << "queued items hear of the close after the host does";
      afterClose.emplace_back(e.code, e.messageId);
    }
    // Timing decides whether the large packet was finished or cut off by the close, so both codes
    // pass and its place relative to the disconnect is left open.
    if (e.kind == Event::Send && e.messageId == 1) {
      EXPECT_TRUE(e.code == 0 || e.code == Constants::ErrorCode_13) << e.code;
    }
  }
  // Each waiting request gets exactly one result, and in the order in which it was queued.
  EXPECT_EQ(afterClose, (std::vector<std::pair<int, int32_t>>{{4, 2}, {4, 3}}));
}

}  // namespace
