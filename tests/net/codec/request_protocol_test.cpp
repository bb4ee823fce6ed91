/*
 * Compares the frames that RequestProtocol builds with bytes written out by hand, and checks the
 * value encodings and message classes behind them. A frame holds little-endian 32-bit fields for
 * length, message id, type, command and data length, followed by the data. User id and token are
 * added at the end when both are set. The length does not count its own 4 bytes.
 */
#include "net/request_protocol.h"

#include <gtest/gtest.h>

#include <string>

#include "net/messages.h"
#include "net/packet.h"

namespace {

using namespace qv::Assets::Network;

// Returns the payload by value, because the packet that holds it is a temporary and is gone when
// the call ends.
Bytes Build(const Interface::IRequest& request) { return RequestProtocol().Build(request)->Payload(); }

TEST(RequestProtocol, RequestFrameWithoutAuthentication) {
  Request request(9, 7, Bytes{1, 2, 3});
  // Four fields of 4 bytes follow the length, and then the data: 16 + 3 = 19.
  const Bytes expected = {0x13, 0, 0, 0,  // length 19
                          9,    0, 0, 0,  // message id
                          5,    0, 0, 0,  // RequestV2
                          7,    0, 0, 0,  // command
                          3,    0, 0, 0,  // data length
                          1,    2, 3};
  EXPECT_EQ(Build(request), expected);
}

TEST(RequestProtocol, AuthenticatedRequestFrame) {
  Request request(1, 2, Bytes{0xAA});
  request.set_UserId(12);
  request.set_Token("ab");
  const Bytes expected = {0x1B, 0,  0, 0,  // length 27 = 16 + 1 + 8 + 2
                          1,    0,  0, 0, 5, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 0xAA, 12, 0, 0, 0,  // user id
                          2,    0,  0, 0,                                                         // token length
                          'a',  'b'};
  EXPECT_EQ(Build(request), expected);
}

TEST(RequestProtocol, AuthenticationNeedsBothUserIdAndToken) {
  struct Case {
    int32_t userId;
    std::string token;
    size_t frameSize;
  };
  const std::string utf8Token = "t\xC3\xB3k";  // "tók": 4 bytes
  // 23 is the frame without authentication: 4 + 16 + 3. A missing token, a user id of 0 and a
  // negative one all leave it at that. In the last case 8 bytes for user id and token length are
  // added, and 4 for the token, whose length counts UTF-8 bytes and not its 3 characters.
  for (const Case& c : {Case{12, "", 23}, Case{0, "tok", 23}, Case{-5, "tok", 23}, Case{12, utf8Token, 23 + 8 + 4}}) {
    Request request(1, 7, Bytes{1, 2, 3});
    request.set_UserId(c.userId);
    request.set_Token(c.token);
    Bytes frame = Build(request);
    EXPECT_EQ(frame.size(), c.frameSize) << "user " << c.userId << " token '" << c.token << "'";
    // For the authenticated case the frame has 35 bytes and the field says 31.
    EXPECT_EQ(ReadInt32LE(frame.data()), static_cast<int32_t>(c.frameSize - 4));
  }
}

TEST(RequestProtocol, PingFrame) {
  // A ping has the same fields as a request, with type 0, command 0 and no data, so its length is
  // the bare 16.
  const Bytes expected = {16, 0, 0, 0, 0x2A, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(Build(Ping(42)), expected);
}

TEST(RequestProtocol, LargeRequestsAreBuiltWhole) {
  // More data than ResponseProtocol::MaxLength (262'144) allows for a received frame; building a
  // request has no such limit.
  Request request(3, 1, Bytes(300'000, 0x5A));
  Bytes frame = Build(request);
  EXPECT_EQ(frame.size(), 300'020u);
  EXPECT_EQ(ReadInt32LE(frame.data()), 300'016);
}

TEST(RequestProtocol, PacketStartsUnsent) {
  std::unique_ptr<Interface::IPacket> packet = RequestProtocol().Build(Request(1, 1, Bytes{}));
  EXPECT_EQ(packet->SentSize(), 0);
  EXPECT_FALSE(packet->IsSent());
  EXPECT_EQ(packet->CreatedTime().Kind, Utility::DateTimeKind::Utc);
  // IsSent() follows from the count: it turns true once SentSize has reached the size of the
  // payload, here 20 bytes.
  packet->set_SentSize(static_cast<int32_t>(packet->Payload().size()));
  EXPECT_TRUE(packet->IsSent());
}

TEST(RequestProtocol, ValueEncodings) {
  EXPECT_EQ(RequestProtocol::GetBytes(uint8_t{0xFE}), (Bytes{0xFE}));
  // Negative numbers are written in two's complement, lowest byte first.
  EXPECT_EQ(RequestProtocol::GetBytes(int32_t{-2}), (Bytes{0xFE, 0xFF, 0xFF, 0xFF}));
  EXPECT_EQ(RequestProtocol::GetBytes(true), (Bytes{1}));
  EXPECT_EQ(RequestProtocol::GetBytes(false), (Bytes{0}));
  // Floating-point values are written as their IEEE 754 bits, also lowest byte first.
  EXPECT_EQ(RequestProtocol::GetBytes(1.0f), (Bytes{0, 0, 0x80, 0x3F}));
  EXPECT_EQ(RequestProtocol::GetBytes(1.0), (Bytes{0, 0, 0, 0, 0, 0, 0xF0, 0x3F}));
  EXPECT_EQ(RequestProtocol::GetBytes(int64_t{0x0102030405060708}), (Bytes{8, 7, 6, 5, 4, 3, 2, 1}));
  // Byte arrays and strings get a 4-byte length in front, unlike the fixed-size values above.
  EXPECT_EQ(RequestProtocol::GetBytes(Bytes{9, 8}), (Bytes{2, 0, 0, 0, 9, 8}));
  EXPECT_EQ(RequestProtocol::GetBytes(std::string("h\xC3\xA9")), (Bytes{3, 0, 0, 0, 'h', 0xC3, 0xA9}));
  EXPECT_EQ(RequestProtocol::GetBytes(Interface::MessageType::RequestV2), (Bytes{5, 0, 0, 0}));
  // An empty string still takes 4 bytes, for its length of zero.
  EXPECT_EQ(RequestProtocol::GetStringBytes(""), (Bytes{0, 0, 0, 0}));
  EXPECT_EQ(RequestProtocol::GetBytesWithLength(Bytes{7}), (Bytes{1, 0, 0, 0, 7}));
}

TEST(Messages, ConstructorsAndTypes) {
  // This constructor takes command and data and leaves the message id at 0; the longer one below
  // puts the id first and can end with the number of tries.
  Request request(4, Bytes{1});
  EXPECT_EQ(request.MessageId(), 0);
  EXPECT_EQ(request.MaxTryTimes(), 0);
  EXPECT_EQ(request.TryTimes(), 0);
  EXPECT_EQ(request.UserId(), 0);
  EXPECT_TRUE(request.Token().empty());
  EXPECT_EQ(Request(1, 4, Bytes{}, 3).MaxTryTimes(), 3);
  Ping ping(5, 2);
  EXPECT_EQ(ping.CommandId(), 0);
  EXPECT_TRUE(ping.Data().empty());
  EXPECT_EQ(ping.MaxTryTimes(), 2);
  EXPECT_EQ(ping.MessageType(), Interface::MessageType::Ping);
  EXPECT_EQ(request.MessageType(), Interface::MessageType::RequestV2);

  ResponseV2 v2(1, 2, 0, Bytes{1});
  // Seen through the base interface a ResponseV2 gives the plain Response type. Its V2 type comes
  // from the static OwnMessageType(), so code that needs to tell the versions apart cannot use
  // MessageType().
  const Interface::IMessage& asMessage = v2;
  EXPECT_EQ(asMessage.MessageType(), Interface::MessageType::Response);
  EXPECT_EQ(ResponseV2::OwnMessageType(), Interface::MessageType::ResponseV2);
  BroadcastV2 b2(3, Bytes{});
  EXPECT_EQ(static_cast<const Interface::IMessage&>(b2).MessageType(), Interface::MessageType::Broadcast);
  EXPECT_EQ(Pong(8, 0).ResponeTime(), 0);
}

TEST(Messages, TypeNames) {
  EXPECT_EQ(Interface::ToString(Interface::MessageType::Request), "Request");
  EXPECT_EQ(Interface::ToString(Interface::MessageType::RequestV2), "RequestV2");
  // A value without a name is written as its number, so logging an unknown type still works.
  EXPECT_EQ(Interface::ToString(static_cast<Interface::MessageType>(9)), "9");
}

}  // namespace
