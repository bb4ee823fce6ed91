/*
 * Checks the reader for packs of texts, where each record is a four-byte count followed by that
 * many bytes, plain or gzipped. The caller passes one flag per record to read, and the helpers
 * build matching packs. The result is all requested texts in order, or no value and a log line
 * when one record fails.
 */
#include "services/compression/game_compress.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"

namespace {

using Bytes = std::vector<uint8_t>;
using Texts = std::vector<std::string>;

void AppendCount(Bytes& pack, int32_t count) {
  const auto raw = static_cast<uint32_t>(count);
  // Writes the lowest byte first: 5 becomes 05 00 00 00, and -1 becomes FF FF FF FF.
  for (int shift = 0; shift < 32; shift += 8) pack.push_back(static_cast<uint8_t>(raw >> shift));
}

void AppendRecord(Bytes& pack, std::string_view text, bool zipped) {
  Bytes bytes(text.begin(), text.end());
  // Compressed before the count is written, because the count is the stored size and not the
  // text's length.
  if (zipped) bytes = qv::GameCompress::Compress(bytes, false);
  AppendCount(pack, static_cast<int32_t>(bytes.size()));
  pack.insert(pack.end(), bytes.begin(), bytes.end());
}

Bytes PlainAbZippedCd() {
  Bytes pack;
  AppendRecord(pack, "ab", false);
  AppendRecord(pack, "cd", true);
  return pack;
}

TEST(TextPackTest, ReadsPlainAndZippedRecordsInOrder) {
  EXPECT_EQ(qv::GameCompress::MultiDeCompress(PlainAbZippedCd(), {false, true}), (Texts{"ab", "cd"}));
  // The flags decide how many records are read, so an empty list reads nothing even from a full
  // pack.
  EXPECT_EQ(qv::GameCompress::MultiDeCompress(PlainAbZippedCd(), {}), Texts{});
}

TEST(TextPackTest, BytesAfterTheLastRecordAreIgnored) {
  Bytes pack = PlainAbZippedCd();
  pack.insert(pack.end(), {1, 2, 3});
  EXPECT_EQ(qv::GameCompress::MultiDeCompress(pack, {false, true}), (Texts{"ab", "cd"}));
  EXPECT_EQ(qv::GameCompress::MultiDeCompress(pack, {false}), (Texts{"ab"}));
}

TEST(TextPackTest, ACountPastTheEndTakesTheBytesPresent) {
  // INT32_MAX shows that a huge count is cut to the three bytes present, without overflow when it
  // is added to a position.
  for (int32_t count : {5, 1000, INT32_MAX}) {
    Bytes pack;
    AppendCount(pack, count);
    pack.insert(pack.end(), {'x', 'y', 'z'});
    EXPECT_EQ(qv::GameCompress::MultiDeCompress(pack, {false}), (Texts{"xyz"})) << count;
  }
}

TEST(TextPackTest, MalformedPacksGiveNoneAndALogLine) {
  engine::LogRecorder log;
  Bytes negative;
  AppendCount(negative, -1);
  negative.insert(negative.end(), {'a', 'b'});
  Bytes insideCount = PlainAbZippedCd();
  // Only two of the four count bytes are there, so the third flag starts a count that cannot be
  // finished.
  insideCount.insert(insideCount.end(), {2, 0});
  Bytes badGzip;
  AppendRecord(badGzip, "not gzip", false);
  Bytes cutGzip = PlainAbZippedCd();
  // Takes five bytes off the second record's gzip trailer. Its count now passes the end, so the
  // shortened bytes are used and fail to decode.
  cutGzip.resize(cutGzip.size() - 5);
  const struct {
    const char* name;
    Bytes pack;
    std::vector<bool> flags;
  } cases[] = {
      {"more flags than records", PlainAbZippedCd(), {false, true, false}},
      {"negative count", negative, {false}},
      {"ends inside a count", insideCount, {false, true, false}},
      {"record is not gzip", badGzip, {true}},
      {"gzip record cut short", cutGzip, {false, true}},
      {"empty pack", {}, {false}},
  };
  for (const auto& c : cases) {
    log.Clear();
    // One bad record discards everything, even an "ab" that was read before it.
    EXPECT_EQ(qv::GameCompress::MultiDeCompress(c.pack, c.flags), std::nullopt) << c.name;
    EXPECT_TRUE(log.Contains("MultiDeCompress failed")) << c.name;
  }
}

}  // namespace
