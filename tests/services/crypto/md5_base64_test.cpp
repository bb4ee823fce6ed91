/*
 * Runs the MD5, byte comparison and Base64 helpers over fixed inputs with known results. Tables of
 * input and expected text drive the loops, and no state passes between the tests. The decoder
 * returns an optional, so a refusal compares equal to std::nullopt while an empty result stays a
 * valid answer.
 */
#include "services/crypto/base64.h"

#include <gtest/gtest.h>

#include "services/crypto/game_security.h"

namespace {

using Bytes = std::vector<uint8_t>;

TEST(Md5Test, MatchesTheReferenceSuite) {
  const struct {
    const char* input;
    const char* digest;
  } cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
  };
  for (const auto& c : cases) EXPECT_EQ(qv::GameSecurity::ComputeStringMd5(c.input), c.digest) << c.input;
  // The length 2 is needed because the literal begins with a NUL: a view built from the bare
  // pointer would be empty and hash differently.
  EXPECT_EQ(qv::GameSecurity::ComputeBytesMd5(Bytes{0x00, 0xFF}),
            qv::GameSecurity::ComputeStringMd5(std::string_view("\0\xFF", 2)));
}

TEST(CompareByteArraysTest, NeedsEqualLengthsAndBytes) {
  EXPECT_TRUE(qv::GameSecurity::CompareByteArrays(Bytes{}, Bytes{}));
  EXPECT_TRUE(qv::GameSecurity::CompareByteArrays(Bytes{1, 2}, Bytes{1, 2}));
  EXPECT_FALSE(qv::GameSecurity::CompareByteArrays(Bytes{1, 2}, Bytes{1, 2, 3}));
  EXPECT_FALSE(qv::GameSecurity::CompareByteArrays(Bytes{1, 2}, Bytes{1, 3}));
}

TEST(Base64Test, EncodesAndDecodesTheStandardVectors) {
  const struct {
    const char* plain;
    const char* text;
  } cases[] = {{"", ""},
               {"f", "Zg=="},
               {"fo", "Zm8="},
               {"foo", "Zm9v"},
               {"foob", "Zm9vYg=="},
               {"fooba", "Zm9vYmE="},
               {"foobar", "Zm9vYmFy"},
               {"\xFB\xFF", "+/8="}};
  for (const auto& c : cases) {
    const std::string plain = c.plain;
    EXPECT_EQ(qv::Base64Encode(Bytes(plain.begin(), plain.end())), c.text);
    EXPECT_EQ(qv::Base64Decode(c.text), Bytes(plain.begin(), plain.end())) << c.text;
  }
  // Space, tab, CR and LF are skipped at the ends and between groups alike.
  EXPECT_EQ(qv::Base64Decode(" Zm9v\r\nYmFy\t"), (Bytes{'f', 'o', 'o', 'b', 'a', 'r'}));
}

TEST(Base64Test, RefusesTextThatIsNotBase64) {
  for (const char* text : {"Zg=", "Zm9", "Z", "Zg==Zg==", "Zg=a", "Z===", "=Zg=", "====", "Zm9v!", "Zm-v"}) {
    EXPECT_EQ(qv::Base64Decode(text), std::nullopt) << text;
  }
  // The explicit length carries the trailing NUL into the decoder; as a plain C string the text
  // would end at Zm9v and decode.
  EXPECT_EQ(qv::Base64Decode(std::string_view("Zm9v\0", 5)), std::nullopt);
}

}  // namespace
