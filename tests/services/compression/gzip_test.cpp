/*
 * Checks gzip compression and strict decompression, from the exact header and trailer bytes to
 * agreement with the gzip command. Most tests compress generated data, sometimes alter the result,
 * and decode it from a byte vector, a stream or both. Data that is damaged, cut short, followed by
 * other bytes or larger than the output cap must raise GzipError instead of giving a partial
 * result. Passing false for the time argument makes the output repeatable, which the byte-level
 * tests depend on.
 */
#include "services/compression/game_compress.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdlib>
#include <ctime>
#include <random>
#include <sstream>

#include "support/engine_test.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes ToBytes(std::string_view text) { return Bytes(text.begin(), text.end()); }

// A fixed seed gives the same bytes on every run, so a failure can be reproduced. Random bytes
// hardly compress, which makes them the opposite case to Words.
Bytes RandomBytes(size_t size, uint32_t seed) {
  std::mt19937 random(seed);
  Bytes bytes(size);
  for (uint8_t& b : bytes) b = static_cast<uint8_t>(random());
  return bytes;
}

// Text-like data that compresses well but not trivially.
Bytes Words(size_t size) {
  static const char* const kWords[] = {"gold ", "quest ", "hero ", "the ", "castle ", "mana ", "\n"};
  std::mt19937 random(7);
  std::string text;
  while (text.size() < size) text += kWords[random() % 7];
  // The loop stops at or past the wanted size, since it appends whole words; this trims the text
  // to exactly size bytes.
  text.resize(size);
  return ToBytes(text);
}

// Reads four bytes with the lowest first, so 00 50 70 5D gives 0x5D705000. Each byte is widened to
// uint32_t before the shift, because shifting a promoted int by 24 could reach its sign bit.
uint32_t Le32(const Bytes& bytes, size_t at) {
  return uint32_t{bytes[at]} | uint32_t{bytes[at + 1]} << 8 | uint32_t{bytes[at + 2]} << 16 |
         uint32_t{bytes[at + 3]} << 24;
}

// Runs a shell command in the test's temporary folder; its exit code.
int Shell(const qvtest::TempDir& dir, const std::string& command) {
  // The && keeps the command from running in some other folder when the cd fails. Callers compare
  // the result with 0 for success.
  return std::system(("cd '" + dir.str() + "' && " + command).c_str());
}

Bytes ReadBytes(const std::filesystem::path& path) { return ToBytes(qvtest::ReadFile(path)); }
void WriteBytes(const std::filesystem::path& path, const Bytes& bytes) {
  qvtest::WriteFile(path, std::string(bytes.begin(), bytes.end()));
}

TEST(GameCompressTest, FixedTimeHeaderAndTrailerAreByteExact) {
  const Bytes data = Words(5000);
  const Bytes zipped = qv::GameCompress::Compress(data, false);
  // A gzip member needs at least a 10-byte header and an 8-byte trailer, and the slices and
  // offsets below rely on both being there.
  ASSERT_GE(zipped.size(), 18u);
  const Bytes header(zipped.begin(), zipped.begin() + 10);
  // Bytes 4 to 7 hold the modification time. Passing false makes it a constant, so the last check
  // can compare two whole outputs.
  EXPECT_EQ(header, (Bytes{0x1F, 0x8B, 0x08, 0x00, 0x00, 0x50, 0x70, 0x5D, 0x00, 0xFF}));
  // The trailer describes the uncompressed data: its CRC-32 in the first four bytes, its length in
  // the last four.
  EXPECT_EQ(Le32(zipped, zipped.size() - 8), crc32(0, data.data(), static_cast<uInt>(data.size())));
  EXPECT_EQ(Le32(zipped, zipped.size() - 4), data.size());
  EXPECT_EQ(qv::GameCompress::Compress(data, false), zipped);
}

TEST(GameCompressTest, ModifyTimeIsTheLocalClockReadAsUtc) {
  // POSIX TZ "XYZ-3" is three hours east of UTC.
  for (const auto& [zone, offset] : {std::pair{"XYZ-3", 3 * 3600}, std::pair{"XYZ+5", -5 * 3600}}) {
    setenv("TZ", zone, 1);
    // Makes the C library take up the changed TZ value before local time is used.
    tzset();
    // The stamp is UTC seconds shifted by the zone: 10800 ahead for XYZ-3 and 18000 behind for
    // XYZ+5. Reading the clock before and after gives a range, since a second may pass during
    // compression.
    const int64_t before = std::time(nullptr) + offset;
    const Bytes zipped = qv::GameCompress::Compress(ToBytes("x"));
    const int64_t after = std::time(nullptr) + offset;
    const int64_t stamped = Le32(zipped, 4);
    EXPECT_GE(stamped, before) << zone;
    EXPECT_LE(stamped, after) << zone;
  }
  // The zone belongs to the whole process, so it is cleared for the tests that follow.
  unsetenv("TZ");
  tzset();
}

TEST(GameCompressTest, RoundTripsDataOfEveryKind) {
  // The kinds are no data, a single byte, 1 MiB of words, random bytes that hardly shrink, and 3
  // MiB of zeros that shrink to very little.
  const std::vector<Bytes> cases = {{}, ToBytes("a"), Words(1 << 20), RandomBytes(300000, 1), Bytes(3 << 20, 0)};
  for (const Bytes& data : cases) {
    for (bool withTime : {false, true}) {
      const Bytes zipped = qv::GameCompress::Compress(data, withTime);
      EXPECT_EQ(qv::GameCompress::DeCompress(zipped), data) << data.size();
      std::istringstream stream(std::string(zipped.begin(), zipped.end()));
      EXPECT_EQ(qv::GameCompress::DeCompress(stream), data) << data.size();
    }
  }
}

TEST(GameCompressTest, DeCompressToStringKeepsTheUtf8Bytes) {
  const std::string text = "h\xC3\xA9llo \xE4\xB8\x96\xE7\x95\x8C";
  EXPECT_EQ(qv::GameCompress::DeCompressToString(qv::GameCompress::Compress(ToBytes(text))), text);
}

TEST(GameCompressTest, InteroperatesWithTheGzipCommand) {
  qvtest::TempDir dir;
  const Bytes data = Words(200000);
  WriteBytes(dir / "ours.gz", qv::GameCompress::Compress(data, false));
  // Has to succeed before ours.out is read, since the command is what creates that file.
  ASSERT_EQ(Shell(dir, "gzip -t ours.gz && gunzip -c ours.gz > ours.out"), 0);
  EXPECT_EQ(ReadBytes(dir / "ours.out"), data);

  WriteBytes(dir / "theirs", data);
  // By default gzip stores the file name in the header, and -n leaves it out, so the decoder has
  // to handle headers with and without that optional field.
  ASSERT_EQ(Shell(dir, "gzip -9 -c theirs > theirs.gz && gzip -1 -n -c theirs > theirs-fast.gz"), 0);
  EXPECT_EQ(qv::GameCompress::DeCompress(ReadBytes(dir / "theirs.gz")), data);
  EXPECT_EQ(qv::GameCompress::DeCompress(ReadBytes(dir / "theirs-fast.gz")), data);
}

TEST(GameCompressTest, ConcatenatedMembersDecodeAsOneStream) {
  const Bytes first = qv::GameCompress::Compress(ToBytes("first,"), false);
  Bytes both = first;
  const Bytes second = qv::GameCompress::Compress(ToBytes("second"), true);
  // Each member brings its own header and trailer, so decoding has to go on after the first
  // trailer instead of treating the rest as garbage.
  both.insert(both.end(), second.begin(), second.end());
  EXPECT_EQ(qv::GameCompress::DeCompressToString(both), "first,second");
}

TEST(GameCompressTest, RejectsDataThatDoesNotDecode) {
  const Bytes good = qv::GameCompress::Compress(Words(4000), false);
  // Works on a copy, so every case starts from the same good data.
  auto changed = [&](size_t at, uint8_t value) {
    Bytes bytes = good;
    bytes[at] = value;
    return bytes;
  };
  auto cut = [&](size_t keep) { return Bytes(good.begin(), good.begin() + keep); };
  Bytes trailing = good;
  trailing.push_back('x');
  // Offset 2 is the method byte, and 20 lies in the compressed body behind the 10-byte header. The
  // CRC starts 8 bytes from the end, and the last byte is the top of the length. The xor makes
  // sure that the stored value really changes. Keeping size - 3 bytes leaves only five of the
  // trailer's eight.
  const struct {
    const char* name;
    Bytes data;
  } cases[] = {
      {"empty", {}},
      {"not gzip", ToBytes("plain text, not gzip at all")},
      {"wrong method", changed(2, 7)},
      {"bad crc", changed(good.size() - 8, good[good.size() - 8] ^ 1)},
      {"bad size", changed(good.size() - 1, good[good.size() - 1] ^ 1)},
      {"corrupt body", changed(20, good[20] ^ 0xFF)},
      {"header only", cut(10)},
      {"truncated body", cut(good.size() / 2)},
      {"truncated trailer", cut(good.size() - 3)},
      {"trailing garbage", trailing},
  };
  for (const auto& c : cases) {
    EXPECT_THROW(qv::GameCompress::DeCompress(c.data), qv::GzipError) << c.name;
    std::istringstream stream(std::string(c.data.begin(), c.data.end()));
    EXPECT_THROW(qv::GameCompress::DeCompress(stream), qv::GzipError) << c.name;
  }
}

TEST(GameCompressTest, OutputBeyondTheCapIsAnError) {
  const Bytes zipped = qv::GameCompress::Compress(Bytes(100000, 'z'), false);
  // The cap is inclusive: 100000 bytes fit a cap of 100000, and 99999 is one too few.
  EXPECT_EQ(qv::GameCompress::DeCompress(zipped, 100000).size(), 100000u);
  EXPECT_THROW(qv::GameCompress::DeCompress(zipped, 99999), qv::GzipError);
  std::istringstream stream(std::string(zipped.begin(), zipped.end()));
  EXPECT_THROW(qv::GameCompress::DeCompress(stream, 1000), qv::GzipError);
}

TEST(GameCompressTest, ALyingSizeTrailerIsRefusedWithoutAHugeBuffer) {
  // The trailer claims 4 GiB; it only pre-sizes the buffer, within what deflate can expand to.
  Bytes zipped = qv::GameCompress::Compress(Words(1000), false);
  // The length field now reads 4294967295 for 1000 bytes of data. The body and the CRC before it
  // are intact, so the length is the only thing wrong.
  for (size_t i = zipped.size() - 4; i < zipped.size(); ++i) zipped[i] = 0xFF;
  EXPECT_THROW(qv::GameCompress::DeCompress(zipped), qv::GzipError);
}

}  // namespace
