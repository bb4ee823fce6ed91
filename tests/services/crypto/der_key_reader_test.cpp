/*
 * Checks the parser that takes RSA public and private keys out of DER, along with the helper that
 * measures DER integers. Generated keys must give their numbers without sign bytes, and every
 * shortened copy must be refused. The malformed cases start from a good key and overwrite bytes at
 * known offsets, or use small hand-built sequences. Refusal is an empty optional, while DerReader
 * keeps a failed state and its read position.
 */
#include "services/crypto/der_key_reader.h"

#include <gtest/gtest.h>

#include "services/crypto/game_security.h"
#include "test_keys.h"

namespace {

using Bytes = std::vector<uint8_t>;
using cryptotest::KeyOf;

// Offsets in a SubjectPublicKeyInfo with two-byte lengths throughout (2048-bit key):
// 30 82 LL LL | 15-byte algorithm | 03 82 LL LL 00 | 30 82 LL LL | 02 82 LL LL 00 modulus | 02 03 e.
constexpr size_t kOuterLength = 2;
// The 4-byte outer header, the 15-byte algorithm and the 4-byte bit string header come first: 4 +
// 15 + 4 = 23.
constexpr size_t kUnusedBits = 23;
// The inner sequence header takes 24 to 27, and the integer tag and its 82 marker take 28 and 29,
// so the two length bytes start at 30.
constexpr size_t kModulusLength = 30;

// Takes the bytes by value, so the caller's good key stays unchanged. A wrong offset makes at()
// throw instead of writing outside the vector.
Bytes With(Bytes bytes, size_t at, std::initializer_list<uint8_t> values) {
  for (uint8_t v : values) bytes.at(at++) = v;
  return bytes;
}

TEST(DerKeyReaderTest, ReadsGeneratedKeysWithTheSignByteRemoved) {
  for (int bits : {1024, 2048}) {
    const cryptotest::TestKey& key = KeyOf(bits);
    std::optional<qv::RsaPublicKeyParts> parts = qv::ReadRsaPublicKeyDer(key.publicDer);
    ASSERT_TRUE(parts) << bits;
    // DER puts a zero byte before a number whose top bit is set. With it removed, a 1024-bit
    // modulus has 128 bytes, not 129.
    EXPECT_EQ(parts->modulus.size(), static_cast<size_t>(bits / 8));
    EXPECT_NE(parts->modulus[0], 0);
    EXPECT_EQ(parts->exponent, (Bytes{0x01, 0x00, 0x01}));
    std::optional<qv::RsaPrivateKeyParts> privateParts = qv::ReadRsaPrivateKeyDer(key.privateDer);
    ASSERT_TRUE(privateParts) << bits;
    EXPECT_EQ(privateParts->modulus, parts->modulus);
    // The two primes together are as long as the modulus, for example 64 + 64 bytes for 1024 bits.
    EXPECT_EQ(privateParts->prime1.size() + privateParts->prime2.size(), static_cast<size_t>(bits / 8));
  }
}

TEST(DerKeyReaderTest, EveryTruncationIsRefused) {
  const cryptotest::TestKey& key = KeyOf(1024);
  // Runs from no bytes to one byte short, so the cut falls once at every position, inside tags,
  // lengths and values alike.
  for (size_t keep = 0; keep < key.publicDer.size(); ++keep) {
    EXPECT_FALSE(qv::ReadRsaPublicKeyDer(std::span(key.publicDer).first(keep))) << keep;
  }
  for (size_t keep = 0; keep < key.privateDer.size(); ++keep) {
    EXPECT_FALSE(qv::ReadRsaPrivateKeyDer(std::span(key.privateDer).first(keep))) << keep;
  }
}

TEST(DerKeyReaderTest, MalformedPublicKeysAreRefused) {
  const Bytes good = KeyOf(2048).publicDer;
  // The untouched key has to parse, or the refusals below would prove nothing about the edits.
  ASSERT_TRUE(qv::ReadRsaPublicKeyDer(good));
  // The key ends with the exponent element 02 03 01 00 01, so its tag is five bytes from the end.
  // The assertion below confirms this before the offset is used.
  const size_t exponentAt = good.size() - 5;
  ASSERT_EQ(good[exponentAt], 0x02);
  const struct {
    const char* name;
    Bytes der;
  } cases[] = {
      {"short-form outer length", With(good, 1, {0x7F})},
      {"three-byte outer length", With(good, 1, {0x83})},
      {"outer length past the end", With(good, kOuterLength, {0xFF, 0xFF})},
      {"other algorithm", With(good, 14, {0x05})},
      {"unused bits", With(good, kUnusedBits, {0x01})},
      {"modulus length past the end", With(good, kModulusLength, {0xFF, 0xFF})},
      {"modulus length zero", With(good, kModulusLength, {0x00, 0x00})},
      {"exponent not an integer", With(good, exponentAt, {0x04})},
      {"exponent long form", With(good, exponentAt + 1, {0x81})},
      {"exponent past the end", With(good, exponentAt + 1, {0x7F})},
      {"exponent empty", With(good, exponentAt + 1, {0x00})},
  };
  for (const auto& c : cases) EXPECT_FALSE(qv::ReadRsaPublicKeyDer(c.der)) << c.name;
}

TEST(DerKeyReaderTest, MalformedPrivateKeysAreRefused) {
  const Bytes good = KeyOf(1024).privateDer;
  ASSERT_TRUE(qv::ReadRsaPrivateKeyDer(good));
  // 30 82 LL LL | 02 01 00 | 02 81 81 00 modulus ...
  const Bytes zeroRun = {0x30, 0x82, 0x00, 0x0B, 0x02, 0x01, 0x00, 0x02, 0x82, 0x00, 0x04, 0x00, 0x00, 0x00, 0x00};
  // The outer length is correct here as well, but the integer claims 65535 bytes where two are
  // left.
  const Bytes hugeInteger = {0x30, 0x82, 0x00, 0x09, 0x02, 0x01, 0x00, 0x02, 0x82, 0xFF, 0xFF, 0x00, 0x00};
  const struct {
    const char* name;
    Bytes der;
  } cases[] = {
      {"version 1", With(good, 6, {0x01})},
      {"version not an integer", With(good, 4, {0x04})},
      {"modulus not an integer", With(good, 7, {0x04})},
      {"outer length past the end", With(good, 2, {0xFF, 0xFF})},
      {"modulus length past the end", With(good, 9, {0xFF})},
      {"integer of zeros to the end", zeroRun},
      {"integer longer than the data", hugeInteger},
  };
  for (const auto& c : cases) EXPECT_FALSE(qv::ReadRsaPrivateKeyDer(c.der)) << c.name;
}

TEST(DerKeyReaderTest, IntegerSizeSkipsLeadingZerosWithinTheValue) {
  // The size counts the value without leading zeros, and the reader stops at the first byte that
  // counts. In 02 82 00 03 00 00 07 02 two zeros are skipped, giving size 1 with 07 and 02 unread.
  // A value of only zeros gives 0 and stops before the next element.
  const struct {
    const char* name;
    Bytes der;
    int size;
    size_t left;  // bytes not yet read
    // Separates a broken length or missing data from a wrong tag or an all-zero value, which also
    // give size 0.
    bool failed;
  } cases[] = {
      {"short length", {0x02, 0x03, 0x01, 0x02, 0x03}, 3, 3, false},
      {"one-byte long form", {0x02, 0x81, 0x02, 0x00, 0x05}, 1, 1, false},
      {"two-byte long form", {0x02, 0x82, 0x00, 0x03, 0x00, 0x00, 0x07, 0x02}, 1, 2, false},
      {"zeros up to the next element", {0x02, 0x02, 0x00, 0x00, 0x02, 0x01}, 0, 2, false},
      {"not an integer", {0x05, 0x00}, 0, 1, false},
      {"length past the end", {0x02, 0x82, 0xFF, 0xFF, 0x00, 0x00}, 0, 2, true},
      {"short length past the end", {0x02, 0x05, 0x00, 0x00}, 0, 2, true},
      {"tag only", {0x02}, 0, 0, true},
      {"nothing", {}, 0, 0, true},
  };
  for (const auto& c : cases) {
    // The call moves the reader forward, so each case gets a new one.
    qv::DerReader reader(c.der);
    EXPECT_EQ(qv::GameSecurity::GetIntegerSize(reader), c.size) << c.name;
    EXPECT_EQ(reader.remaining(), c.left) << c.name;
    EXPECT_EQ(reader.failed(), c.failed) << c.name;
  }
}

}  // namespace
