/*
 * Checks AES encryption to base64 text and the decryption overloads that take text, base64 bytes
 * or raw ciphertext. Keys are used byte for byte and must be 16, 24 or 32 bytes long, which
 * selects the AES variant. Encrypted data always gains padding, and decryption reports bad keys,
 * lengths, encodings and padding as SecurityError. The helpers build keys and single blocks so
 * that results can be compared with known output or given faulty padding.
 */
#include "services/crypto/game_security.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <functional>

#include "services/crypto/base64.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The bytes count up from 0, so KeyOfBytes(16) is 00 to 0F. The key contains a zero byte and is
// therefore built by appending, not from a C string.
std::string KeyOfBytes(size_t size) {
  std::string key;
  for (size_t i = 0; i < size; ++i) key += static_cast<char>(i);
  return key;
}

Bytes Hex(std::string_view hex) {
  Bytes bytes;
  // Takes two digits at a time; a leftover single digit at the end would be ignored.
  for (size_t i = 0; i + 1 < hex.size(); i += 2)
    bytes.push_back(static_cast<uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
  return bytes;
}

Bytes AsBytes(std::string_view text) { return Bytes(text.begin(), text.end()); }

// One block encrypted without padding, so tests can build ciphertext whose padding is wrong.
Bytes RawBlock(const std::string& key, const Bytes& block) {
  EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
  EVP_EncryptInit_ex2(context, EVP_aes_256_ecb(), reinterpret_cast<const unsigned char*>(key.data()), nullptr, nullptr);
  // With padding off and no final call, exactly the one given block comes out. The cipher is
  // AES-256, so callers pass a 32-byte key.
  EVP_CIPHER_CTX_set_padding(context, 0);
  Bytes out(16);
  int length = 0;
  EVP_EncryptUpdate(context, out.data(), &length, block.data(), 16);
  EVP_CIPHER_CTX_free(context);
  return out;
}

TEST(AesTest, MatchesTheStandardVectorsForEveryKeySize) {
  // FIPS-197 appendix C; the padding block follows the first.
  const Bytes plain = Hex("00112233445566778899aabbccddeeff");
  const struct {
    size_t keySize;
    const char* cipher;
  } cases[] = {
      {16, "69c4e0d86a7b0430d8cdb78070b4c55a"},
      {24, "dda97ca4864cdfe06eaf70a0ec0d7191"},
      {32, "8ea2b7ca516745bfeafc49904b496089"},
  };
  for (const auto& c : cases) {
    const std::optional<Bytes> encrypted = qv::Base64Decode(qv::GameSecurity::AESEncrypt(plain, KeyOfBytes(c.keySize)));
    ASSERT_TRUE(encrypted);
    // Input that already fills a block still gains a whole padding block, so 16 bytes become 32.
    ASSERT_EQ(encrypted->size(), 32u);
    // Only the first block is compared. It equals the plain cipher output for that block, so no
    // initialization vector is mixed in.
    EXPECT_EQ(Bytes(encrypted->begin(), encrypted->begin() + 16), Hex(c.cipher)) << c.keySize;
  }
}

TEST(AesTest, RoundTripsEveryLengthAndForm) {
  const std::string key = "0123456789abcdef0123456789abcdef";
  for (size_t size : {0, 1, 15, 16, 17, 1000}) {
    const Bytes data(size, 'q');
    const std::string base64 = qv::GameSecurity::AESEncrypt(data, key);
    // Padding adds 1 to 16 bytes: lengths 0, 1 and 15 give 16, lengths 16 and 17 give 32, and 1000
    // gives 1008.
    EXPECT_EQ(qv::Base64Decode(base64)->size(), (size / 16 + 1) * 16);
    EXPECT_EQ(qv::GameSecurity::AESDecrypt(base64, key), data) << size;
    // The flag says that the bytes are base64 text; without it, as on the next line, they are
    // taken as raw ciphertext.
    EXPECT_EQ(qv::GameSecurity::AESDecrypt(AsBytes(base64), key, true), data) << size;
    EXPECT_EQ(qv::GameSecurity::AESDecrypt(*qv::Base64Decode(base64), key), data) << size;
  }
  const std::string text = "h\xC3\xA9llo";
  const std::string base64 = qv::GameSecurity::AESEncrypt(text, key);
  EXPECT_EQ(qv::GameSecurity::AESDecryptToString(base64, key), text);
  EXPECT_EQ(qv::GameSecurity::AESDecryptToString(AsBytes(base64), key, true), text);
}

TEST(AesTest, WithoutTheFlagTheBase64TextItselfIsDecrypted) {
  const std::string key = KeyOfBytes(16);
  const Bytes data = AsBytes("twelve bytes");
  // Twelve bytes pad to one 16-byte block, whose base64 form has 24 characters. Read as raw
  // ciphertext that is not a whole number of blocks, so result stays empty.
  const Bytes base64 = AsBytes(qv::GameSecurity::AESEncrypt(data, key));
  Bytes result;
  try {
    result = qv::GameSecurity::AESDecrypt(base64, key);
  } catch (const qv::SecurityError&) {
  }
  EXPECT_NE(result, data);
}

TEST(AesTest, BadKeysLengthsAndPaddingAreErrors) {
  const std::string key = KeyOfBytes(32);
  const std::string good = qv::GameSecurity::AESEncrypt(AsBytes("payload"), key);
  // The last byte claims 17 bytes of padding, more than a block can hold.
  Bytes badPadding = RawBlock(key, AsBytes("fifteen bytes..\x11"));
  Bytes zeroPadding = RawBlock(key, AsBytes("fifteen bytes..\x00"));
  // The last byte claims two bytes of padding, but the one before it is 1 and not 2.
  Bytes mixedPadding = RawBlock(key, AsBytes("fourteen bytes\x01\x02"));
  // Wrapping each call in a function lets one loop check different overloads for the same
  // exception. The wrong key has a valid length and differs in its last byte only, so it is
  // noticed after decryption, through the padding.
  const struct {
    const char* name;
    std::function<void()> call;
  } cases[] = {
      {"key too short", [&] { qv::GameSecurity::AESEncrypt(AsBytes("x"), KeyOfBytes(15)); }},
      {"key too long", [&] { qv::GameSecurity::AESDecrypt(good, KeyOfBytes(33)); }},
      {"empty key", [&] { qv::GameSecurity::AESEncrypt("x", ""); }},
      {"wrong key", [&] { qv::GameSecurity::AESDecrypt(good, KeyOfBytes(31) + "!"); }},
      {"not whole blocks", [&] { qv::GameSecurity::AESDecrypt(Bytes(15, 1), key); }},
      {"empty input", [&] { qv::GameSecurity::AESDecrypt(Bytes{}, key); }},
      {"padding above 16", [&] { qv::GameSecurity::AESDecrypt(badPadding, key); }},
      {"padding of zero", [&] { qv::GameSecurity::AESDecrypt(zeroPadding, key); }},
      {"padding bytes differ", [&] { qv::GameSecurity::AESDecrypt(mixedPadding, key); }},
      {"not base64", [&] { qv::GameSecurity::AESDecrypt(std::string_view("not*base64"), key); }},
      {"not base64 bytes", [&] { qv::GameSecurity::AESDecryptToString(AsBytes("%%%%"), key, true); }},
  };
  for (const auto& c : cases) EXPECT_THROW(c.call(), qv::SecurityError) << c.name;
}

}  // namespace
