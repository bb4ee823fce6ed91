/*
 * Signs and checks messages with generated RSA key pairs and compares signatures and key numbers
 * with those OpenSSL gives. Keys come from KeyOf, which hands back the same pair for the same size
 * and exponent, so tests share keys but change only copies of signatures and messages. The tests
 * also fix how failure is reported: a signature that does not match gives false, a key of the
 * wrong form gives an empty optional from the loaders, and an unusable key throws SecurityError
 * when signing or checking.
 */
#include "services/crypto/game_security.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "test_keys.h"

namespace {

using cryptotest::KeyOf;
using Bytes = std::vector<uint8_t>;

Bytes Message() {
  const std::string text = "local function main() print('signed') end";
  return Bytes(text.begin(), text.end());
}

TEST(RsaTest, SignaturesCheckUnderTheMatchingKey) {
  for (const auto& [bits, exponent] : {std::pair{1024, 65537u}, std::pair{2048, 65537u}, std::pair{1024, 3u}}) {
    const cryptotest::TestKey& key = KeyOf(bits, exponent);
    const Bytes signature = qv::GameSecurity::RSASignData(Message(), key.privateKey);
    // A signature is as long as the modulus: 1024 bits give 128 bytes, 2048 bits give 256.
    EXPECT_EQ(signature.size(), static_cast<size_t>(bits / 8));
    EXPECT_TRUE(qv::GameSecurity::RSACheckSign(Message(), signature, key.publicKey)) << bits;
    // An empty message is valid input, since SHA-1 is defined for zero bytes.
    EXPECT_TRUE(qv::GameSecurity::RSACheckSign({}, qv::GameSecurity::RSASignData({}, key.privateKey), key.publicKey));
  }
}

TEST(RsaTest, SignaturesAgreeWithOpenSsl) {
  const cryptotest::TestKey& key = KeyOf(1024);
  // Checking in both directions catches an error that signing and checking might share, which a
  // round trip through GameSecurity alone would pass.
  EXPECT_TRUE(cryptotest::OpenSslVerify(key.pkey, Message(), qv::GameSecurity::RSASignData(Message(), key.privateKey)));
  EXPECT_TRUE(qv::GameSecurity::RSACheckSign(Message(), cryptotest::OpenSslSign(key.pkey, Message()), key.publicKey));
  // PKCS#1 v1.5 is deterministic: both sides produce the same bytes.
  EXPECT_EQ(qv::GameSecurity::RSASignData(Message(), key.privateKey), cryptotest::OpenSslSign(key.pkey, Message()));
}

TEST(RsaTest, AnyChangeMakesTheCheckFalse) {
  const cryptotest::TestKey& key = KeyOf(1024);
  const Bytes signature = qv::GameSecurity::RSASignData(Message(), key.privateKey);
  // The message has 41 bytes, so the loop flips the lowest bit at offsets 0, 7, 14, 21, 28 and 35,
  // each time in a fresh copy.
  for (size_t i = 0; i < Message().size(); i += 7) {
    Bytes data = Message();
    data[i] ^= 1;
    EXPECT_FALSE(qv::GameSecurity::RSACheckSign(data, signature, key.publicKey)) << i;
  }
  // Takes the first, the middle and the last byte of the 128. Flipping the top bit of byte 0 can
  // lift the number above the modulus, and that too must give false.
  for (size_t i : {size_t{0}, size_t{64}, signature.size() - 1}) {
    Bytes tampered = signature;
    tampered[i] ^= 0x80;
    EXPECT_FALSE(qv::GameSecurity::RSACheckSign(Message(), tampered, key.publicKey)) << i;
  }
  // A signature of the wrong length is an ordinary mismatch and gives false; only a bad key makes
  // the check throw.
  EXPECT_FALSE(qv::GameSecurity::RSACheckSign(Message(), Bytes(signature.begin(), signature.end() - 1), key.publicKey));
  EXPECT_FALSE(qv::GameSecurity::RSACheckSign(Message(), {}, key.publicKey));
  EXPECT_FALSE(qv::GameSecurity::RSACheckSign(Message(), signature, KeyOf(1024, 3).publicKey));
}

TEST(RsaTest, KeysReadIntoTheSameNumbers) {
  for (int bits : {1024, 2048}) {
    const cryptotest::TestKey& key = KeyOf(bits);
    std::optional<qv::RsaKey> publicKey = qv::GameSecurity::LoadRSAFromPublicKey(key.publicKey);
    ASSERT_TRUE(publicKey);
    EXPECT_FALSE(publicKey->isPrivate());
    EXPECT_EQ(publicKey->bits(), bits);
    // OpenSslNumber has no leading zeros, so the key must drop the zero byte that DER puts before
    // an integer whose top bit is set.
    EXPECT_EQ(publicKey->modulus(), cryptotest::OpenSslNumber(key.pkey, "n"));
    EXPECT_EQ(publicKey->publicExponent(), cryptotest::OpenSslNumber(key.pkey, "e"));
    std::optional<qv::RsaKey> privateKey = qv::GameSecurity::LoadRSAFromPrivateKey(key.privateKey);
    ASSERT_TRUE(privateKey);
    EXPECT_TRUE(privateKey->isPrivate());
    EXPECT_EQ(privateKey->bits(), bits);
    EXPECT_EQ(privateKey->modulus(), cryptotest::OpenSslNumber(key.pkey, "n"));
    EXPECT_EQ(privateKey->publicExponent(), cryptotest::OpenSslNumber(key.pkey, "e"));
  }
}

TEST(RsaTest, PrivateNumbersOfAnotherKeyNeverSign) {
  std::optional<qv::RsaPrivateKeyParts> parts = qv::ReadRsaPrivateKeyDer(KeyOf(1024).privateDer);
  ASSERT_TRUE(parts);
  const std::optional<qv::RsaPrivateKeyParts> other = qv::ReadRsaPrivateKeyDer(KeyOf(1024, 3).privateDer);
  ASSERT_TRUE(other);
  parts->exponent1 = other->exponent1;  // a CRT half that no longer matches the modulus
  // FromParts accepts the mixed parts, so the mismatch has to be caught while signing.
  const std::optional<qv::RsaKey> key = qv::RsaKey::FromParts(*parts);
  ASSERT_TRUE(key);
  EXPECT_THROW(key->SignSha1(Message()), qv::SecurityError) << "a wrong signature would go out unnoticed";
}

TEST(RsaTest, KeysInTheOtherFormAreRefused) {
  const cryptotest::TestKey& key = KeyOf(1024);
  // These texts are valid Base64 around the wrong structure. The loaders answer with an empty
  // optional, while RSASignData and RSACheckSign turn the same case into an exception.
  EXPECT_FALSE(qv::GameSecurity::LoadRSAFromPublicKey(key.publicPkcs1));
  EXPECT_FALSE(qv::GameSecurity::LoadRSAFromPublicKey(key.privateKey));
  EXPECT_FALSE(qv::GameSecurity::LoadRSAFromPrivateKey(key.privatePkcs8));
  EXPECT_FALSE(qv::GameSecurity::LoadRSAFromPrivateKey(key.publicKey));
  EXPECT_THROW(qv::GameSecurity::RSASignData(Message(), key.privatePkcs8), qv::SecurityError);
  EXPECT_THROW(qv::GameSecurity::RSASignData(Message(), key.publicKey), qv::SecurityError);
  const Bytes signature = qv::GameSecurity::RSASignData(Message(), key.privateKey);
  EXPECT_THROW(qv::GameSecurity::RSACheckSign(Message(), signature, key.publicPkcs1), qv::SecurityError);
  EXPECT_THROW(qv::GameSecurity::RSACheckSign(Message(), signature, ""), qv::SecurityError);
}

TEST(RsaTest, ChecksOnSeveralThreadsWithChangingKeysStayCorrect) {
  const cryptotest::TestKey& first = KeyOf(1024);
  const cryptotest::TestKey& second = KeyOf(1024, 3);
  // Keys and signatures are made before the threads start, because KeyOf changes its map without a
  // lock.
  const Bytes firstSignature = qv::GameSecurity::RSASignData(Message(), first.privateKey);
  const Bytes secondSignature = qv::GameSecurity::RSASignData(Message(), second.privateKey);
  std::atomic<int> wrong{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < 40; ++i) {
        // Each thread alternates between the keys, and the thread number shifts the phase: at i =
        // 0, threads 0 and 2 use the first key while 1 and 3 use the second. A key mixed up
        // between calls would fail one of the two checks below.
        const bool useFirst = (i + t) % 2 == 0;
        const std::string& key = useFirst ? first.publicKey : second.publicKey;
        if (!qv::GameSecurity::RSACheckSign(Message(), useFirst ? firstSignature : secondSignature, key)) ++wrong;
        if (qv::GameSecurity::RSACheckSign(Message(), useFirst ? secondSignature : firstSignature, key)) ++wrong;
      }
    });
  }
  // The threads hold references to locals of this test, so they must end before it returns and
  // before the counter is read.
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(wrong, 0);
}

TEST(RsaTest, KeyTextThatIsNotBase64IsAnError) {
  // Text that cannot be decoded throws even from the loaders, unlike decodable text holding the
  // wrong kind of key.
  EXPECT_THROW(qv::GameSecurity::LoadRSAFromPublicKey("MIGf*not base64*"), qv::SecurityError);
  EXPECT_THROW(qv::GameSecurity::LoadRSAFromPrivateKey("MIIC%"), qv::SecurityError);
  EXPECT_THROW(qv::GameSecurity::RSACheckSign(Message(), Message(), "@@@@"), qv::SecurityError);
}

}  // namespace
