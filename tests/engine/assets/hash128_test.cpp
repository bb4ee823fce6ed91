/*
 * Pins down the text form of 128-bit hashes: parsing and printing round-trip, malformed text gives
 * an invalid hash instead of an error, and numeric constructors fill the bytes from the most
 * significant end.
 */
#include "engine/assets/hash128.h"

#include <gtest/gtest.h>

namespace {

using engine::Hash128;

TEST(Hash128, ParsesAndPrintsThirtyTwoHexDigits) {
  const std::string text = "00112233445566778899aabbccddeeff";
  Hash128 h = Hash128::Parse(text);
  EXPECT_TRUE(h.isValid());
  EXPECT_EQ(h.ToString(), text);
  EXPECT_EQ(Hash128::Parse("00112233445566778899AABBCCDDEEFF"), h) << "either case parses";
  EXPECT_EQ(h.bytes()[0], 0x00);
  EXPECT_EQ(h.bytes()[15], 0xff);
}

TEST(Hash128, TextThatIsNoHashParsesToZero) {
  // Length and digits are both strict: 31 or 33 digits fail, and so do 32 characters that include
  // a "g" or a leading space.
  for (const char* bad : {"", "0", "00112233445566778899aabbccddeef", "00112233445566778899aabbccddeeff0",
                          "00112233445566778899aabbccddeefg", " 0112233445566778899aabbccddeeff"}) {
    Hash128 h = Hash128::Parse(bad);
    EXPECT_FALSE(h.isValid()) << bad;
    EXPECT_EQ(h.ToString(), std::string(32, '0')) << bad;
  }
}

TEST(Hash128, HalvesAndVersionsAreLaidOutBigEndian) {
  // The first argument fills the leading 16 digits and the second the trailing 16.
  EXPECT_EQ(Hash128(1, 0x1234).ToString(),
            "0000000000000001"
            "0000000000001234");
  EXPECT_EQ(Hash128::FromVersion(7).ToString(), std::string(30, '0') + "07");
  EXPECT_NE(Hash128::FromVersion(1), Hash128::FromVersion(2));
  EXPECT_EQ(Hash128::FromVersion(0), Hash128()) << "version 0 is the all-zero key";
}

}  // namespace
