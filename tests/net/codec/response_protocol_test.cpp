/*
 * Checks how ResponseProtocol turns received bytes into one message: when it waits for more, which
 * lengths and types it refuses, and when it decompresses the data. Frames come from AnswerFrame,
 * or from RawFrame where the header has to contradict the body, and go through Parse, which
 * gathers the message, the count of consumed bytes and a thrown error into one value. An
 * unfinished frame and a refused one are told apart there: the first gives a null message and a
 * count of 0, the second an error text. No socket takes part.
 */
#include "net/response_protocol.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "net/messages.h"
#include "net/support/game_server.h"
#include "services/compression/gzip_codec.h"

namespace {

using namespace qv::Assets::Network;
using qvtest::AnswerFrame;
using qvtest::Gzip;

// An answer frame with every field chosen freely, valid or not.
Bytes RawFrame(int32_t length, int32_t type, int32_t dataLength, size_t bodyBytes, int32_t messageId = 1,
               int32_t errorCode = 0, int32_t commandId = 2) {
  // Six little-endian integers make a 24-byte header. The length field does not count itself, so a
  // consistent frame has length = 20 + body bytes: 30 goes with a body of 10.
  Bytes out;
  AppendInt32LE(out, length);
  AppendInt32LE(out, messageId);
  AppendInt32LE(out, type);
  AppendInt32LE(out, errorCode);
  AppendInt32LE(out, commandId);
  AppendInt32LE(out, dataLength);
  for (size_t i = 0; i < bodyBytes; ++i) out.push_back(static_cast<uint8_t>(i));
  return out;
}

struct Parsed {
  std::shared_ptr<Interface::IResponse> message;
  // Starts at -1, so that the 0 the parser writes for an unfinished frame differs from a count it
  // never wrote.
  int readlength = -1;
  std::optional<std::string> error;
};

// Turns a throw into a value, so that table tests can go on to their next case. After a throw,
// message stays null and error holds the text.
Parsed Parse(const Bytes& bytes) {
  Parsed p;
  try {
    p.message = ResponseProtocol().Parse(bytes, p.readlength);
  } catch (const std::exception& e) {
    p.error = e.what();
  }
  return p;
}

TEST(ResponseProtocol, WaitsForWholeFrames) {
  Bytes frame = AnswerFrame(3, 1, 0, 2, Bytes(10, 7));
  // The cuts stop at nothing, inside the length field, right after it, one byte short of the
  // 24-byte header, and one byte short of the whole 34-byte frame.
  for (size_t cut : {size_t{0}, size_t{3}, size_t{4}, size_t{23}, frame.size() - 1}) {
    Parsed p = Parse(Bytes(frame.begin(), frame.begin() + static_cast<std::ptrdiff_t>(cut)));
    EXPECT_FALSE(p.error) << cut;
    EXPECT_EQ(p.message, nullptr) << cut;
    EXPECT_EQ(p.readlength, 0) << cut;
  }
}

TEST(ResponseProtocol, LengthAndDataLengthTable) {
  struct Case {
    const char* name;
    Bytes bytes;
    bool accepted;
    int readlength;
    size_t dataSize;
  };
  // An accepted frame consumes length + 4 bytes, and its data length may be at most length - 20:
  // with length 30, 10 fits and 11 does not. The 262,145 row supplies only 24 bytes, so a parser
  // that waited for the whole frame before checking the length would report no error there.
  const Case cases[] = {
      {"length 19 refused although bytes follow", RawFrame(19, 3, 0, 100), false, 0, 0},
      {"length 20 is the smallest answer", RawFrame(20, 3, 0, 0), true, 24, 0},
      {"length 262,144 accepted", RawFrame(262'144, 3, 262'124, 262'124), true, 262'148, 262'124},
      {"length 262,145 refused from its four bytes", RawFrame(262'145, 3, 0, 0), false, 0, 0},
      {"negative length refused", RawFrame(-1, 3, 0, 0), false, 0, 0},
      {"data length 10 of 30 accepted", RawFrame(30, 3, 10, 10), true, 34, 10},
      {"data length 11 of 30 lies outside", RawFrame(30, 3, 11, 10), false, 0, 0},
      {"data length -1 lies outside", RawFrame(30, 3, -1, 10), false, 0, 0},
      {"the rest of a frame is skipped", RawFrame(28, 3, 2, 8), true, 32, 2},
  };
  for (const Case& c : cases) {
    Parsed p = Parse(c.bytes);
    if (!c.accepted) {
      EXPECT_EQ(p.error, "Bad protocol") << c.name;
      continue;
    }
    // The streamed *p.error is evaluated only when the assertion fails, which is just when the
    // optional holds a value.
    ASSERT_FALSE(p.error) << c.name << ": " << *p.error;
    ASSERT_NE(p.message, nullptr) << c.name;
    EXPECT_EQ(p.readlength, c.readlength) << c.name;
    EXPECT_EQ(p.message->Data().size(), c.dataSize) << c.name;
  }
}

TEST(ResponseProtocol, TwoFramesYieldTheFirst) {
  Bytes bytes = AnswerFrame(3, 5, 0, 6, Bytes{1, 2});
  Bytes second = AnswerFrame(3, 6, 0, 6, Bytes{3});
  bytes.insert(bytes.end(), second.begin(), second.end());
  Parsed p = Parse(bytes);
  ASSERT_NE(p.message, nullptr);
  EXPECT_EQ(p.message->MessageId(), 5);
  // 4 + 20 + 2 bytes: the count stops at the border between the frames, where the caller goes on
  // with the second one.
  EXPECT_EQ(p.readlength, 26);
}

TEST(ResponseProtocol, MessagesByType) {
  Parsed response = Parse(AnswerFrame(3, 11, 7, 12, Bytes{1, 2, 3}));
  ASSERT_NE(response.message, nullptr);
  EXPECT_NE(dynamic_cast<Response*>(response.message.get()), nullptr);
  EXPECT_EQ(response.message->MessageId(), 11);
  EXPECT_EQ(response.message->ErrorCode(), 7);
  EXPECT_EQ(response.message->CommandId(), 12);
  EXPECT_EQ(response.message->Data(), (Bytes{1, 2, 3}));

  // The frame carries message id 9 and error code 5, so the zeros expected below show that both
  // are dropped and not merely absent.
  Parsed broadcast = Parse(AnswerFrame(4, 9, 5, 30, Bytes{4}));
  ASSERT_NE(broadcast.message, nullptr);
  EXPECT_EQ(broadcast.message->MessageType(), Interface::MessageType::Broadcast);
  EXPECT_EQ(broadcast.message->MessageId(), 0) << "a broadcast never carries its frame's message id";
  EXPECT_EQ(broadcast.message->ErrorCode(), 0);
  EXPECT_EQ(broadcast.message->CommandId(), 30);

  // A pong keeps its message id but loses the command id 44 and the two data bytes.
  Parsed pong = Parse(AnswerFrame(1, 3, 0, 44, Bytes{9, 9}));
  ASSERT_NE(pong.message, nullptr);
  EXPECT_EQ(pong.message->MessageType(), Interface::MessageType::Pong);
  EXPECT_EQ(pong.message->MessageId(), 3);
  EXPECT_EQ(pong.message->CommandId(), 0);
  EXPECT_TRUE(pong.message->Data().empty());
}

TEST(ResponseProtocol, RefusedTypesNameTheType) {
  struct Case {
    int32_t type;
    const char* error;
  };
  // A refused type that has a name is reported by name, any other by its number.
  for (const Case& c :
       {Case{2, "Bad message type: Request"}, Case{9, "Bad message type: 9"}, Case{0, "Bad message type: Ping"},
        Case{5, "Bad message type: RequestV2"}, Case{-3, "Bad message type: -3"}}) {
    // Comparing the optional with the text also fails when nothing was thrown.
    EXPECT_EQ(Parse(AnswerFrame(c.type, 1, 0, 1, {})).error, c.error);
  }
}

TEST(ResponseProtocol, GzipHeaderRule) {
  const Bytes plain = {'h', 'e', 'l', 'l', 'o'};
  const Bytes zipped = Gzip(plain);
  // The cases below rest on these four bytes. If the helper wrote another flag byte, the rows that
  // expect decompression would fail for a reason outside the parser.
  ASSERT_EQ(Bytes(zipped.begin(), zipped.begin() + 4), (Bytes{0x1F, 0x8B, 0x08, 0x00}));
  Bytes flagged = zipped;
  flagged[3] = 0x08;  // a name field follows: not the header the client decompresses

  struct Case {
    const char* name;
    int32_t type;
    Bytes data;
    Bytes expected;
  };
  const Case cases[] = {
      {"type 6 decompressed", 6, zipped, plain},
      {"type 7 decompressed", 7, zipped, plain},
      {"type 6 with another flag byte kept", 6, flagged, flagged},
      {"type 3 never decompressed", 3, zipped, zipped},
      {"type 4 never decompressed", 4, zipped, zipped},
      {"type 6 plain data kept", 6, plain, plain},
      {"type 6 shorter than the header kept", 6, Bytes{0x1F, 0x8B}, Bytes{0x1F, 0x8B}},
  };
  for (const Case& c : cases) {
    Parsed p = Parse(AnswerFrame(c.type, 1, 0, 1, c.data));
    ASSERT_NE(p.message, nullptr) << c.name;
    EXPECT_EQ(p.message->Data(), c.expected) << c.name;
  }
}

TEST(ResponseProtocol, BrokenOrOversizedGzipFails) {
  Bytes broken = Gzip(Bytes(100, 1));
  // A gzip stream ends in an 8-byte trailer, so cutting 9 bytes also removes the last byte of the
  // compressed data.
  broken.resize(broken.size() - 9);
  EXPECT_TRUE(Parse(AnswerFrame(6, 1, 0, 1, broken)).error);

  // Zeros deflate about a thousandfold: 17 MiB fit in one answer frame, but inflate past the cap.
  const Bytes bomb = Gzip(Bytes(kMaxInflatedAnswerSize + (1 << 20), 0));
  // The data must fit a legal frame. Otherwise the length check would throw and the test would
  // pass without reaching the inflation cap.
  ASSERT_LT(bomb.size(), static_cast<size_t>(ResponseProtocol::MaxLength - 20));
  EXPECT_TRUE(Parse(AnswerFrame(7, 1, 0, 1, bomb)).error);

  // The cap is inclusive: exactly this many bytes still come through.
  const Bytes atCap = Gzip(Bytes(kMaxInflatedAnswerSize, 0));
  Parsed p = Parse(AnswerFrame(6, 1, 0, 1, atCap));
  ASSERT_NE(p.message, nullptr) << p.error.value_or("");
  EXPECT_EQ(p.message->Data().size(), kMaxInflatedAnswerSize);
}

}  // namespace
