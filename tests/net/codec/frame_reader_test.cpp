/*
 * Feeds byte streams to a FrameReader in chosen pieces and checks the messages, errors and
 * left-over bytes that result. Process() reports to the sink it is given, and the sink here just
 * records. Bytes of an unfinished frame stay in the reader, where carried() counts them, and are
 * joined with the next piece, so one reader must get the pieces of one stream in order.
 */
#include "net/frame_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "net/support/game_server.h"

namespace {

using namespace qv::Assets::Network;
using qvtest::AnswerFrame;

struct RecordingSink {
  std::vector<std::shared_ptr<Interface::IResponse>> messages;
  std::vector<std::string> errors;
  int decodes = 0;
  // Called for each attempt, also for one that finds an incomplete frame.
  void BeforeDecode() { ++decodes; }
  void OnMessage(const std::shared_ptr<Interface::IResponse>& m) { messages.push_back(m); }
  void OnProtocolError(const std::exception& e) { errors.emplace_back(e.what()); }
};

// Passes the half-open range [from, to), so the end of one piece is the start of the next.
void Feed(FrameReader& reader, RecordingSink& sink, const Bytes& bytes, size_t from, size_t to) {
  reader.Process(ByteSegment(bytes.data() + from, to - from), sink);
}

TEST(FrameReader, FrameSplitThreeAndTwentySeven) {
  // A frame is 4 bytes of length, 20 bytes of header and the data: 4 + 20 + 6 = 30.
  const Bytes frame = AnswerFrame(3, 1, 0, 2, Bytes(6, 1));  // 30 bytes
  ASSERT_EQ(frame.size(), 30u);
  FrameReader reader(8192);
  RecordingSink sink;
  // Three bytes do not even complete the length field, so the reader cannot yet know the size of
  // the frame.
  Feed(reader, sink, frame, 0, 3);
  EXPECT_TRUE(sink.messages.empty());
  EXPECT_EQ(reader.carried(), 3u);
  Feed(reader, sink, frame, 3, 30);
  ASSERT_EQ(sink.messages.size(), 1u);
  EXPECT_EQ(reader.carried(), 0u);
}

TEST(FrameReader, WholeFrameAndHalfOfTheNext) {
  Bytes stream = AnswerFrame(3, 1, 0, 2, Bytes{1});
  const size_t first = stream.size();
  Bytes second = AnswerFrame(3, 2, 0, 2, Bytes(40, 2));
  stream.insert(stream.end(), second.begin(), second.end());
  // The frames have 25 and 64 bytes, so the cut is at 25 + 32 = 57 and 32 bytes are carried over.
  const size_t half = first + second.size() / 2;
  FrameReader reader(8192);
  RecordingSink sink;
  Feed(reader, sink, stream, 0, half);
  ASSERT_EQ(sink.messages.size(), 1u);
  EXPECT_EQ(sink.messages[0]->MessageId(), 1);
  EXPECT_EQ(reader.carried(), half - first);
  Feed(reader, sink, stream, half, stream.size());
  ASSERT_EQ(sink.messages.size(), 2u);
  EXPECT_EQ(sink.messages[1]->MessageId(), 2);
}

TEST(FrameReader, LargestFrameInReceiveSizedPieces) {
  // The length field counts header and data but not itself, so this data size brings it exactly to
  // MaxLength, 262'144, and the whole frame to 4 bytes more.
  const Bytes frame = AnswerFrame(3, 7, 0, 2, Bytes(ResponseProtocol::MaxLength - 20, 0x33));
  ASSERT_EQ(frame.size(), 262'148u);
  FrameReader reader(8192);
  RecordingSink sink;
  // 32 full pieces hold 262'144 bytes, which leaves a last piece of 4 bytes.
  for (size_t at = 0; at < frame.size(); at += 8192) Feed(reader, sink, frame, at, std::min(frame.size(), at + 8192));
  ASSERT_EQ(sink.messages.size(), 1u);
  EXPECT_EQ(sink.messages[0]->Data().size(), 262'124u);
  EXPECT_TRUE(sink.errors.empty());
}

TEST(FrameReader, CoalescedFramesComeOutInOrder) {
  Bytes stream;
  for (int id = 1; id <= 5; ++id) {
    // Each frame has a different size, so a wrong step to the next frame would not go unnoticed.
    Bytes f = AnswerFrame(3, id, 0, 2, Bytes(static_cast<size_t>(id), 1));
    stream.insert(stream.end(), f.begin(), f.end());
  }
  FrameReader reader(8192);
  RecordingSink sink;
  Feed(reader, sink, stream, 0, stream.size());
  ASSERT_EQ(sink.messages.size(), 5u);
  for (int id = 1; id <= 5; ++id) EXPECT_EQ(sink.messages[static_cast<size_t>(id - 1)]->MessageId(), id);
}

TEST(FrameReader, ProtocolErrorDropsTheRestOfTheReceive) {
  Bytes stream = AnswerFrame(3, 1, 0, 2, {});
  // A length of 19 is one less than the 20 header bytes that a frame without data has.
  Bytes bad = {19, 0, 0, 0};
  stream.insert(stream.end(), bad.begin(), bad.end());
  Bytes after = AnswerFrame(3, 2, 0, 2, {});
  stream.insert(stream.end(), after.begin(), after.end());
  FrameReader reader(8192);
  RecordingSink sink;
  Feed(reader, sink, stream, 0, stream.size());
  // The valid frame behind the bad length is dropped too, and none of it is carried into the next
  // receive.
  EXPECT_EQ(sink.messages.size(), 1u);
  EXPECT_EQ(sink.errors, (std::vector<std::string>{"Bad protocol"}));
  EXPECT_EQ(reader.carried(), 0u);
}

TEST(FrameReader, OneDecodeAttemptPerFrameAndTail) {
  Bytes stream = AnswerFrame(3, 1, 0, 2, {});
  Bytes tail = AnswerFrame(3, 2, 0, 2, {});
  stream.insert(stream.end(), tail.begin(), tail.begin() + 5);
  FrameReader reader(8192);
  RecordingSink sink;
  Feed(reader, sink, stream, 0, stream.size());
  // One attempt for the whole frame and one for the 5-byte tail, which is then carried.
  EXPECT_EQ(sink.decodes, 2);
  EXPECT_EQ(reader.carried(), 5u);
}

}  // namespace
