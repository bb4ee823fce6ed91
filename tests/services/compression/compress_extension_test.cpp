/*
 * Checks the forgiving gzip wrapper, which reads and writes the same format as GameCompress but
 * does not throw on bad data. A fault is written to the log and the bytes decoded before it are
 * returned, so a caller has to look at the log to tell a partial result from a full one.
 */
#include "services/compression/compress_extension.h"

#include <gtest/gtest.h>

#include <sstream>

#include "engine/core/log.h"
#include "services/compression/game_compress.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Sample() {
  std::string text;
  for (int i = 0; i < 5000; ++i) text += "line " + std::to_string(i) + "\n";
  return Bytes(text.begin(), text.end());
}

TEST(CompressExtensionTest, RoundTripsAndReadsTheOtherWriter) {
  const Bytes data = Sample();
  const Bytes zipped = qv::CompressExtension::Compress(data);
  EXPECT_EQ(qv::CompressExtension::DeCompress(zipped), data);
  std::istringstream stream(std::string(zipped.begin(), zipped.end()));
  EXPECT_EQ(qv::CompressExtension::DeCompress(stream), data);
  EXPECT_EQ(qv::GameCompress::DeCompress(zipped), data);
  EXPECT_EQ(qv::CompressExtension::DeCompress(qv::GameCompress::Compress(data)), data);
}

TEST(CompressExtensionTest, AFaultIsLoggedAndTheBytesBeforeItAreKept) {
  engine::LogRecorder log;
  const Bytes data = Sample();
  Bytes zipped = qv::CompressExtension::Compress(data);
  zipped[zipped.size() - 8] ^= 1;  // CRC: every byte decodes, the check fails at the end
  const Bytes partial = qv::CompressExtension::DeCompress(zipped);
  EXPECT_EQ(partial, data);
  EXPECT_TRUE(log.Contains("[Decompress failed]"));

  // Cleared so that the earlier failure cannot satisfy the next log check.
  log.Clear();
  // The altered CRC byte lies in the half that is dropped, so truncation is the only fault left.
  const Bytes cut(zipped.begin(), zipped.begin() + zipped.size() / 2);
  std::istringstream stream(std::string(cut.begin(), cut.end()));
  const Bytes prefix = qv::CompressExtension::DeCompress(stream);
  // Must hold before std::equal, which reads as many bytes from data as prefix contains.
  ASSERT_LT(prefix.size(), data.size());
  EXPECT_TRUE(std::equal(prefix.begin(), prefix.end(), data.begin()));
  EXPECT_TRUE(log.Contains("[Decompress failed] gzip data is truncated"));

  log.Clear();
  EXPECT_TRUE(qv::CompressExtension::DeCompress(Bytes{}).empty());
  EXPECT_TRUE(log.Contains("[Decompress failed]"));
}

}  // namespace
