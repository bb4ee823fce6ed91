/*
 * Encodes small bundles in memory, changes chosen bytes and checks what Parse and ReadPayload
 * accept. Parse checks sizes, checksums and the index without inflating anything; ReadPayload
 * inflates one entry and compares its size with the recorded one. Tests that aim past the
 * checksums therefore seal the bytes again after changing them. The last tests check the rules of
 * the writer and that writing to a file gives the same bytes as encoding in memory.
 */
#include "engine/assets/bundle_format.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <random>

#include "bundle_fixture.h"
#include "support/engine_test.h"

namespace {

using engine::BundleImage;
using engine::PayloadCodec;

// The same seed gives the same sequence everywhere, so a test can call this again to get the
// expected payload instead of keeping a copy. The cast keeps the low 8 bits of each number.
std::vector<uint8_t> RandomBytes(size_t n, unsigned seed) {
  std::mt19937 rng(seed);
  std::vector<uint8_t> out(n);
  for (auto& b : out) b = static_cast<uint8_t>(rng());
  return out;
}

// The three entries cover the ways a payload can be stored: one that shrinks well, one that does
// not shrink, and an empty one. Upper-case letters in the paths let tests see the change to lower
// case.
std::vector<uint8_t> Encode(bool compress = true) {
  return engine::EncodeBundle("Mixed",
                              {
                                  {"Assets/A/Repeat.txt", "Repeat", "text", std::vector<uint8_t>(5000, 'r')},
                                  {"Assets/A/noise.bin", "noise", "text", RandomBytes(300, 1)},
                                  {"assets/b/empty.txt", "empty", "text", {}},
                              },
                              compress);
}

// Rewrites both checksums, so that a test can damage the contents behind them.
void Reseal(std::vector<uint8_t>& bytes) { engine::SealBundle(bytes); }

// Where the raw size of the first index entry lies: after the header, the bundle name, the
// entry's path, name and kind, its codec, offset and stored size.
size_t FirstRawSizeAt(const std::vector<uint8_t>& bytes) {
  size_t pos = BundleImage::kHeaderSize;
  auto skipText = [&](int lengthBytes) {
    // Two-byte lengths are little-endian. The shift binds tighter than the bitwise or, so the
    // second byte counts 256 times: the bytes 5 and 1 give 261.
    const size_t length = lengthBytes == 2 ? (bytes[pos] | bytes[pos + 1] << 8) : bytes[pos];
    pos += static_cast<size_t>(lengthBytes) + length;
  };
  skipText(2);  // bundle name
  skipText(2);  // path
  skipText(2);  // name
  skipText(1);  // kind
  // Skips 1 byte of codec, 8 of offset and 8 of stored size, 17 in all.
  return pos + 1 + 8 + 8;
}

// Writes the number little-endian over all 8 bytes, so nothing of an earlier value remains; 2001
// becomes D1 07 and six zeros. The new seal keeps the checksum from refusing the bundle before the
// size is looked at.
void PutRawSize(std::vector<uint8_t>& bytes, uint64_t rawSize) {
  const size_t at = FirstRawSizeAt(bytes);
  for (int i = 0; i < 8; ++i) bytes[at + static_cast<size_t>(i)] = static_cast<uint8_t>(rawSize >> (8 * i));
  Reseal(bytes);
}

// Takes the bytes by value, so a caller can go on using or changing its own buffer after parsing.
std::shared_ptr<const BundleImage> Parse(std::vector<uint8_t> bytes, std::string& error) {
  return BundleImage::Parse(std::move(bytes), error);
}

TEST(BundleFormat, RoundTripsNamesPathsKindsAndPayloads) {
  std::string error;
  auto image = Parse(Encode(), error);
  ASSERT_TRUE(image) << error;
  EXPECT_EQ(image->bundleName(), "Mixed");
  ASSERT_EQ(image->entries().size(), 3u);
  const auto& repeat = image->entries()[0];
  EXPECT_EQ(repeat.path, "assets/a/repeat.txt") << "paths are stored lower-case";
  EXPECT_EQ(repeat.name, "Repeat") << "names keep their case";
  EXPECT_EQ(repeat.codec, PayloadCodec::Zlib);
  EXPECT_EQ(image->entries()[1].codec, PayloadCodec::Stored) << "noise does not shrink, so it is stored";
  std::vector<uint8_t> payload;
  ASSERT_TRUE(image->ReadPayload(repeat, payload, error));
  EXPECT_EQ(payload, std::vector<uint8_t>(5000, 'r'));
  ASSERT_TRUE(image->ReadPayload(image->entries()[1], payload, error));
  EXPECT_EQ(payload, RandomBytes(300, 1));
  ASSERT_TRUE(image->ReadPayload(image->entries()[2], payload, error));
  EXPECT_TRUE(payload.empty());
}

TEST(BundleFormat, FindsPathsIgnoringCaseAndWithoutTheExtension) {
  std::string error;
  auto image = Parse(Encode(), error);
  ASSERT_TRUE(image);
  // Find returns a pointer into the image's own entries, so comparing addresses shows which entry
  // was found. Such a pointer is valid only as long as the image.
  EXPECT_EQ(image->Find("ASSETS/a/REPEAT.TXT"), &image->entries()[0]);
  EXPECT_EQ(image->Find("Assets/A/noise"), &image->entries()[1]);
  // Only the whole extension may be left out, so a part of it does not match.
  EXPECT_EQ(image->Find("Assets/A/noise.bi"), nullptr);
  EXPECT_EQ(image->Find("Assets/A"), nullptr);
  EXPECT_EQ(image->Find(""), nullptr);
}

TEST(BundleFormat, EveryTruncationIsRefused) {
  const std::vector<uint8_t> whole = Encode();
  // Tries every shorter length, from no bytes at all to one byte short of the whole.
  for (size_t n = 0; n < whole.size(); ++n) {
    std::string error;
    EXPECT_FALSE(Parse({whole.begin(), whole.begin() + static_cast<long>(n)}, error)) << n;
    EXPECT_FALSE(error.empty()) << n;
  }
}

TEST(BundleFormat, EveryFlippedBitAndAnyTrailingByteIsRefused) {
  const std::vector<uint8_t> whole = Encode();
  for (size_t pos = 0; pos < whole.size(); ++pos) {
    std::vector<uint8_t> bad = whole;
    // Changes one bit in each byte and moves to another bit as it goes: position 10 flips bit 2,
    // which is 0x04. Each round starts from a fresh copy, so exactly one bit is wrong.
    bad[pos] ^= static_cast<uint8_t>(1u << (pos % 8));
    std::string error;
    EXPECT_FALSE(Parse(bad, error)) << pos;
  }
  std::vector<uint8_t> longer = whole;
  // Nothing else is changed, so the exact size is what refuses the extra byte.
  longer.push_back(0);
  std::string error;
  EXPECT_FALSE(Parse(longer, error));
  EXPECT_EQ(error, "bundle size mismatch");
}

TEST(BundleFormat, ResealedDamageIsCaughtByTheIndexAndPayloadChecks) {
  struct Case {
    const char* name;
    std::function<void(std::vector<uint8_t>&)> damage;
  };
  // The offsets follow the header's little-endian numbers. Byte 8 is the lowest byte of the entry
  // count and byte 11 its highest, so 0x7f there means over two thousand million entries. Raising
  // byte 13 adds 256 to the index size, and raising byte 16 adds 1 to the payload size.
  const Case cases[] = {
      {"entry count beyond the index", [](auto& b) { b[8] = 200; }},
      {"entry count beyond the limit", [](auto& b) { b[11] = 0x7f; }},
      {"index size beyond the file", [](auto& b) { b[13] += 1; }},
      {"payload size beyond the file", [](auto& b) { b[16] += 1; }},
      {"format version", [](auto& b) { b[4] = 2; }},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> bytes = Encode();
    c.damage(bytes);
    // Without a new seal the checksum would refuse every case, and the checks meant here would
    // never run.
    Reseal(bytes);
    std::string error;
    EXPECT_FALSE(Parse(bytes, error)) << c.name;
    EXPECT_FALSE(error.empty()) << c.name;
  }

  // A deflated payload that no longer inflates parses, but does not read.
  std::vector<uint8_t> bytes = Encode();
  std::string error;
  auto image = Parse(bytes, error);
  ASSERT_TRUE(image);
  // Payloads begin right after the index, whose size is read from the header. Three of its bytes
  // are enough for an index below 16 MiB.
  const size_t payloadStart = BundleImage::kHeaderSize + (bytes[12] | bytes[13] << 8 | bytes[14] << 16);
  // Lands inside the first payload, past the two bytes of its zlib header, so the compressed data
  // itself is broken.
  bytes[payloadStart + 4] ^= 0xff;
  Reseal(bytes);
  auto damaged = Parse(bytes, error);
  ASSERT_TRUE(damaged) << error;
  std::vector<uint8_t> payload;
  EXPECT_FALSE(damaged->ReadPayload(damaged->entries()[0], payload, error));
  // The error has to name the asset, since the bundle as a whole was accepted.
  EXPECT_NE(error.find("assets/a/repeat.txt"), std::string::npos) << error;
}

TEST(BundleFormat, ClaimedRawSizesBeyondWhatTheStoredBytesCanInflateToAreRefusedAtParse) {
  // A tiny bundle whose one deflated entry claims a gigabyte: refused before anything is allocated.
  std::vector<uint8_t> bytes =
      engine::EncodeBundle("b", {{"a.txt", "a", "text", std::vector<uint8_t>(2000, 'z')}}, true);
  // Deflate can expand data about 1032 times at best, so fewer than 100 bytes can never give more
  // than roughly 100 KB, far below the gigabyte claimed.
  ASSERT_LT(bytes.size(), 100u);
  const struct {
    uint64_t rawSize;
    const char* error;
  } cases[] = {
      {engine::BundleLimits::kMaxAssetBytes, "claims more than zlib can inflate from its stored bytes"},
      {engine::BundleLimits::kMaxAssetBytes + 1, "is larger than the limit of 1073741824 bytes"},
      {~uint64_t{0}, "is larger than the limit"},
  };
  // The buffer is reused for each case, which works because PutRawSize overwrites the whole field
  // and seals it again.
  for (const auto& c : cases) {
    PutRawSize(bytes, c.rawSize);
    std::string error;
    EXPECT_FALSE(Parse(bytes, error)) << c.rawSize;
    EXPECT_NE(error.find("bad bundle index entry 0: \"a.txt\" "), std::string::npos) << error;
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
    EXPECT_NE(error.find("(raw size " + std::to_string(c.rawSize) + ", stored size "), std::string::npos) << error;
  }
}

TEST(BundleFormat, PayloadsThatDoNotInflateToTheirRecordedSizeSayHow) {
  const std::vector<uint8_t> sealed =
      engine::EncodeBundle("b", {{"a.txt", "a", "text", std::vector<uint8_t>(2000, 'z')}}, true);
  // Both sizes are one off the true 2000 and within what the stored bytes could inflate to, so
  // parsing accepts them and only inflating shows the difference.
  const struct {
    uint64_t rawSize;
    const char* error;
  } cases[] = {
      {2001, "payload of \"a.txt\" inflates to 2000 bytes, not the 2001 bytes its index entry gives"},
      {1999, "payload of \"a.txt\" inflates to more than the 1999 bytes its index entry gives"},
  };
  for (const auto& c : cases) {
    std::vector<uint8_t> bytes = sealed;
    PutRawSize(bytes, c.rawSize);
    std::string error;
    auto image = Parse(bytes, error);
    ASSERT_TRUE(image) << error;
    std::vector<uint8_t> payload;
    EXPECT_FALSE(image->ReadPayload(image->entries()[0], payload, error));
    EXPECT_EQ(error, c.error);
    // A failed read leaves no partial data behind for a caller to use by mistake.
    EXPECT_TRUE(payload.empty());
  }
}

TEST(BundleFormat, RecodingSwitchesPayloadCompressionAndKeepsTheContent) {
  std::string error;
  auto packed = Parse(Encode(true), error);
  ASSERT_TRUE(packed);
  // RecodeBundle returns bytes, not an image, so its result is parsed again, which also checks
  // that it is well formed.
  auto plain = Parse(engine::RecodeBundle(*packed, false, error), error);
  ASSERT_TRUE(plain) << error;
  for (const auto& e : plain->entries()) EXPECT_EQ(e.codec, PayloadCodec::Stored) << e.path;
  EXPECT_GT(plain->bytes().size(), packed->bytes().size());
  auto repacked = Parse(engine::RecodeBundle(*plain, true, error), error);
  ASSERT_TRUE(repacked) << error;
  // Going from packed to stored and back gives the same bytes, so nothing but the coding may
  // change on the way.
  EXPECT_EQ(repacked->bytes(), packed->bytes()) << "coding is deterministic";
  std::vector<uint8_t> a, b;
  ASSERT_TRUE(plain->ReadPayload(plain->entries()[0], a, error));
  ASSERT_TRUE(packed->ReadPayload(packed->entries()[0], b, error));
  EXPECT_EQ(a, b);
}

TEST(BundleFormat, AssetsTheFormatCannotHoldAreRefusedByTheWriter) {
  auto encode = [](std::vector<engine::BundleAssetSource> assets) { return engine::EncodeBundle("b", assets, true); };
  // Both paths become a/x.txt in lower case, and a lookup could not tell them apart.
  EXPECT_THROW(encode({{"a/X.txt", "X", "text", {}}, {"a/x.TXT", "x", "text", {}}}), std::invalid_argument);
  EXPECT_THROW(encode({{"", "x", "text", {}}}), std::invalid_argument);
  // A two-byte length could hold 2000, so it takes a tighter limit on paths to refuse this one.
  EXPECT_THROW(encode({{std::string(2000, 'p'), "x", "text", {}}}), std::invalid_argument);
  EXPECT_THROW(encode({{"a/x", "x", "", {}}}), std::invalid_argument);
  // A bundle without assets is valid.
  EXPECT_NO_THROW(encode({}));
}

// The file writer makes, one asset at a time, the very bytes EncodeBundle makes in memory, and
// refuses what EncodeBundle refuses.
TEST(BundleFormat, TheFileWriterWritesWhatTheEncoderMakes) {
  const std::vector<engine::BundleAssetSource> assets = {
      {"Assets/A/Repeat.txt", "Repeat", "text", std::vector<uint8_t>(5000, 'r')},
      {"Assets/A/noise.bin", "noise", "text", RandomBytes(70000, 2)},  // more than one copy chunk
      {"assets/b/empty.txt", "empty", "text", {}},
  };
  qvtest::TempDir temp;
  for (bool compress : {true, false}) {
    const std::filesystem::path file = temp / (compress ? "packed" : "stored");
    engine::BundleFileWriter writer(file, "Mixed", compress);
    // Assets go in one by one in the same order as the encoder gets them; the byte comparison
    // below depends on that order.
    for (const auto& a : assets) writer.Add(a);
    const engine::BundleFileWriter::Written written = writer.Finish();
    const std::vector<uint8_t> expected = engine::EncodeBundle("Mixed", assets, compress);
    const std::string bytes = qvtest::ReadFile(file);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.end()), expected);
    EXPECT_EQ(written.size, expected.size());
    std::string error;
    auto image = Parse(expected, error);
    ASSERT_TRUE(image) << error;
    // The writer reports the checksum that a parser finds in the finished bytes, so a caller need
    // not read the file back to learn it.
    EXPECT_EQ(written.checksum, image->checksum());
  }
  // Expects just the two bundles, packed and stored. The count is taken before the next writer
  // starts, as that one uses the same folder.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(temp.path()), {}), 2) << "no scratch file stays";

  engine::BundleFileWriter writer(temp / "refused", "b", true);
  writer.Add({"a/X.txt", "X", "text", {}});
  // Differs from the first path only in case. The writer must remember the paths it has already
  // taken, since it sees one asset at a time.
  EXPECT_THROW(writer.Add({"a/x.TXT", "x", "text", {}}), std::invalid_argument);
  // The writer still checks what it is given after an earlier asset was refused; here the kind is
  // missing.
  EXPECT_THROW(writer.Add({"a/y", "y", "", {}}), std::invalid_argument);
}

}  // namespace
