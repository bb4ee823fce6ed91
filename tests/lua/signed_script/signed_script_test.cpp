/*
 * Checks writing and opening of signed script files, which hold a four-byte length N, N signature
 * bytes and then Base64 text of an AES-encrypted gzip stream. The helpers build such files from
 * separate parts, so a test can break one stage while the earlier stages still pass. The log tells
 * the refusals apart: a signature that does not match is refused silently, while a broken layout,
 * an undecodable payload or an unusable key leaves one error line. Refused files open to nullopt,
 * which differs from the empty result of an empty script.
 */
#include "lua/signed_script.h"

#include <openssl/evp.h>

#include <climits>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "services/compression/game_compress.h"
#include "services/crypto/base64.h"
#include "services/crypto/game_security.h"
#include "support/engine_test.h"
#include "tools/scriptsign/script_keys.h"

namespace {

using Bytes = std::vector<uint8_t>;
using qv::GameSecurity;

constexpr const char* kFileName = "Assets/LuaPlugins/gamemain/main.lua.bytes";

Bytes BytesOf(std::string_view text) { return {text.begin(), text.end()}; }

// Key generation is the slow part: one set of keys per program, made by the project's tool.
const qvsign::ScriptKeys& Keys() {
  static const qvsign::ScriptKeys keys = qvsign::GenerateScriptKeys();
  return keys;
}

// A second, unrelated set, for files signed or encrypted with keys the reader does not hold.
const qvsign::ScriptKeys& OtherKeys() {
  static const qvsign::ScriptKeys keys = qvsign::GenerateScriptKeys();
  return keys;
}

// Reading takes the public key and the script key; the private key is needed only for signing.
qv::SignedScriptKeys ReaderKeys() { return {Keys().publicKey, Keys().scriptKey}; }

qv::RsaKey SigningKey(const qvsign::ScriptKeys& keys = Keys()) {
  return *GameSecurity::LoadRSAFromPrivateKey(keys.privateKey);
}

void PutLength(Bytes& file, int32_t length) {
  // Converting to unsigned first lets the tests write negative lengths too: 128 becomes the bytes
  // 128, 0, 0, 0 and -1 becomes four bytes of 255, lowest byte first.
  const auto bits = static_cast<uint32_t>(length);
  for (int shift = 0; shift < 32; shift += 8) file.push_back(static_cast<uint8_t>(bits >> shift));
}

// A file of the given parts, whatever they hold.
Bytes FileOf(int32_t length, const Bytes& signature, std::string_view payload) {
  Bytes file;
  file.reserve(4 + signature.size() + payload.size());
  // The length is written as given, not taken from the signature, so a test can make the two
  // disagree.
  PutLength(file, length);
  file.insert(file.end(), signature.begin(), signature.end());
  file.insert(file.end(), payload.begin(), payload.end());
  return file;
}

// A file whose signature over `payload` verifies, so that what follows the check is reached.
Bytes SignedPayload(std::string_view payload) {
  // The signature covers the payload text as it stands in the file, before any Base64 decoding, so
  // even text that is not Base64 can be signed.
  const Bytes signature = SigningKey().SignSha1(BytesOf(payload));
  return FileOf(static_cast<int32_t>(signature.size()), signature, payload);
}

// AES-256-ECB without padding, to make ciphertext whose padding is wrong under the right key.
Bytes AesWithoutPadding(const Bytes& blocks, std::string_view key) {
  EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
  Bytes out(blocks.size());
  int written = 0;
  EVP_EncryptInit_ex2(context, EVP_aes_256_ecb(), reinterpret_cast<const uint8_t*>(key.data()), nullptr, nullptr);
  // Whole blocks come out of the update call, so no final call follows. The input size must be a
  // multiple of 16, or the end of the output would stay zero.
  EVP_CIPHER_CTX_set_padding(context, 0);
  EVP_EncryptUpdate(context, out.data(), &written, blocks.data(), static_cast<int>(blocks.size()));
  EVP_CIPHER_CTX_free(context);
  return out;
}

std::string LargeScript() {
  std::string script;
  // Stops after the first whole line that reaches 20000 bytes. The text is the same on every call,
  // so callers can compare against a fresh copy.
  for (int i = 0; script.size() < 20000; ++i) {
    script += "function M.f" + std::to_string(i) + "(a, b) return a * " + std::to_string(i) + " + b end\n";
  }
  return script;
}

class SignedScriptTest : public qvtest::EngineTest {
 protected:
  std::optional<Bytes> Open(const Bytes& file, qv::SignedScriptKeys keys = ReaderKeys()) {
    return qv::OpenSignedScript(kFileName, file, keys);
  }

  // Exactly one line, at error level, naming the file, with a stack text, and no key in it.
  void ExpectOneErrorLine(const std::string& reason) {
    const auto lines = log_.lines();
    ASSERT_EQ(lines.size(), 1u) << reason;
    EXPECT_EQ(lines[0].type, engine::LogType::Error) << reason;
    EXPECT_NE(lines[0].condition.find(kFileName), std::string::npos) << reason;
    EXPECT_FALSE(lines[0].stackTrace.empty()) << reason;
    EXPECT_EQ(lines[0].condition.find(Keys().scriptKey), std::string::npos) << reason;
    // Clearing here lets a loop count the lines of its next case from zero.
    log_.Clear();
  }
};

TEST_F(SignedScriptTest, AFileWrittenForAScriptOpensToItsBytes) {
  // The length is given because the text starts with a zero byte; without it the string would be
  // empty. The seven bytes also include values that are not valid text.
  const std::string binary("\0\x1bLua\xff\x01", 7);
  for (const std::string& script : {std::string(), std::string("return 1"), binary, LargeScript()}) {
    const std::optional<Bytes> opened = Open(qv::WriteSignedScript(BytesOf(script), SigningKey(), Keys().scriptKey));
    ASSERT_TRUE(opened.has_value()) << script.size();
    EXPECT_EQ(*opened, BytesOf(script));
  }
  EXPECT_TRUE(log_.lines().empty());
}

TEST_F(SignedScriptTest, AWrittenFileHasTheLayoutTheLoaderReads) {
  const Bytes script = BytesOf("print('hi')");
  const Bytes file = qv::WriteSignedScript(script, SigningKey(), Keys().scriptKey);
  // The payload starts at offset 132, after 4 length bytes and 128 signature bytes, and must not
  // be empty.
  ASSERT_GT(file.size(), 4u + 128u);
  EXPECT_EQ(Bytes(file.begin(), file.begin() + 4), (Bytes{128, 0, 0, 0})) << "N = 128, little-endian";
  const Bytes signature(file.begin() + 4, file.begin() + 132);
  const Bytes payload(file.begin() + 132, file.end());
  EXPECT_TRUE(GameSecurity::RSACheckSign(payload, signature, Keys().publicKey)) << "signed over the Base64 text";

  const Bytes gzip = GameSecurity::AESDecrypt(payload, Keys().scriptKey, true);
  ASSERT_GE(gzip.size(), 10u);
  // After the four leading bytes comes the time field, lowest byte first: 0x00, 0x50, 0x70, 0x5D
  // reads as 0x5D705000. A header with the current time would make equal scripts give different
  // files.
  EXPECT_EQ(Bytes(gzip.begin(), gzip.begin() + 8), (Bytes{0x1F, 0x8B, 8, 0, 0x00, 0x50, 0x70, 0x5D}))
      << "gzip with the fixed header time";
  EXPECT_EQ(qv::GameCompress::DeCompress(gzip), script);
  EXPECT_EQ(qv::WriteSignedScript(script, SigningKey(), Keys().scriptKey), file) << "equal scripts, equal files";
}

TEST_F(SignedScriptTest, AFileThatIsNotOursIsRefusedWithoutALogLine) {
  const Bytes good = qv::WriteSignedScript(BytesOf(LargeScript()), SigningKey(), Keys().scriptKey);
  Bytes payloadChanged = good;
  uint8_t& payloadChar = payloadChanged[4 + 128 + 100];
  // Swapping between 'A' and 'B' always changes the character yet keeps it valid Base64, so only
  // the signature can give the change away. The large script makes the payload long enough to have
  // an index 100.
  payloadChar = payloadChar == 'A' ? 'B' : 'A';
  Bytes signatureChanged = good;
  signatureChanged[4 + 5] ^= 0x01;
  Bytes signatureShort = good;  // N = 127: one signature byte read as payload
  signatureShort[0] = 127;
  // The length fits the file in each case, so the refusal comes from the signature check. With N =
  // 0 the signature is empty and everything after the length is payload.
  const struct {
    const char* name;
    Bytes file;
  } cases[] = {
      {"one payload character changed", payloadChanged},
      {"one signature byte changed", signatureChanged},
      {"signature one byte short", signatureShort},
      {"signed with another key",
       qv::WriteSignedScript(BytesOf("return 1"), SigningKey(OtherKeys()), Keys().scriptKey)},
      {"no signature", FileOf(0, {}, "cmV0dXJuIDE=")},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Open(c.file), std::nullopt) << c.name;
    EXPECT_TRUE(log_.lines().empty()) << c.name;
  }
}

TEST_F(SignedScriptTest, AFileWhoseLayoutDoesNotHoldGivesOneErrorLine) {
  // These bytes are no real signature, which does not matter: the length is judged first, as the
  // error line shows, since a mere signature mismatch logs nothing. "payload" has 7 characters, so
  // 135 bytes follow the length and N = 136 is the first value too large. For the highest int,
  // adding the 4 length bytes in int arithmetic would overflow.
  const Bytes signature(128, 7);
  const struct {
    const char* name;
    Bytes file;
  } cases[] = {
      {"empty", {}},
      {"three bytes", {128, 0, 0}},
      {"N negative", FileOf(-1, signature, "payload")},
      {"N the lowest int", FileOf(INT_MIN, signature, "payload")},
      {"N one past the end", FileOf(128 + 7 + 1, signature, "payload")},
      {"N the highest int", FileOf(INT_MAX, signature, "payload")},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Open(c.file), std::nullopt) << c.name;
    ExpectOneErrorLine(c.name);
  }
}

TEST_F(SignedScriptTest, ASignedPayloadThatDoesNotDecodeGivesOneErrorLine) {
  const std::string& key = Keys().scriptKey;
  const Bytes gzip = qv::GameCompress::Compress(BytesOf("return 1"), false);
  // The last byte of decrypted data gives the padding length, which must be 1 to 16, so a final 0
  // is invalid. The 32 bytes are two whole blocks, as AesWithoutPadding needs.
  Bytes badPadding(32, 0x10);
  badPadding.back() = 0x00;
  // The cases fail at successive stages: Base64, block size (15 is not a multiple of 16),
  // decryption, then gzip. A wrong key may by chance yield valid padding, but the gzip stage then
  // fails, so one line is expected either way. The last case drops only the 4-byte size field at
  // the end of the gzip stream, so complete compressed data is not enough.
  const struct {
    const char* name;
    std::string payload;
  } cases[] = {
      {"not Base64", "not Base64!"},
      {"empty payload", ""},
      {"not whole blocks", qv::Base64Encode(Bytes(15, 1))},
      {"wrong script key", GameSecurity::AESEncrypt(gzip, OtherKeys().scriptKey)},
      {"wrong padding", qv::Base64Encode(AesWithoutPadding(badPadding, key))},
      {"not gzip", GameSecurity::AESEncrypt(std::string_view("return 1"), key)},
      {"gzip cut short", GameSecurity::AESEncrypt(std::span(gzip).first(gzip.size() - 4), key)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Open(SignedPayload(c.payload)), std::nullopt) << c.name;
    ExpectOneErrorLine(c.name);
  }
}

TEST_F(SignedScriptTest, KeysThatAreMissingOrDoNotReadGiveOneErrorLinePerFile) {
  const Bytes good = qv::WriteSignedScript(BytesOf("return 1"), SigningKey(), Keys().scriptKey);
  const std::string& scriptKey = Keys().scriptKey;
  const struct {
    const char* name;
    qv::SignedScriptKeys keys;
    const char* blamed;  // the key the log line names
  } cases[] = {
      {"no public key", {"", scriptKey}, "public key"},
      {"public key not Base64", {"not a key!", scriptKey}, "public key"},
      {"private key given as the public key", {Keys().privateKey, scriptKey}, "public key"},
      {"no script key", {Keys().publicKey, ""}, "script key"},
      {"script key of AES-128 length", {Keys().publicKey, std::string_view(scriptKey).substr(0, 16)}, "script key"},
  };
  for (const auto& c : cases) {
    // The same file is opened twice because a bad key has to be reported for each file, not just
    // the first time it is met.
    for (int file = 0; file < 2; ++file) {
      EXPECT_EQ(Open(good, c.keys), std::nullopt) << c.name;
      // This has to come before ExpectOneErrorLine, which empties the log.
      EXPECT_TRUE(log_.Contains(c.blamed)) << c.name;
      ExpectOneErrorLine(c.name);
    }
  }
}

TEST_F(SignedScriptTest, WritingRefusesAScriptKeyThatIsNotAes256) {
  // Sixteen characters would do for AES-128, but a script key needs 32.
  EXPECT_THROW(qv::WriteSignedScript(BytesOf("x"), SigningKey(), "0123456789ABCDEF"), qv::SecurityError);
  // The script key is good here, so the missing private half is the only reason to throw.
  EXPECT_THROW(
      qv::WriteSignedScript(BytesOf("x"), *GameSecurity::LoadRSAFromPublicKey(Keys().publicKey), Keys().scriptKey),
      qv::SecurityError)
      << "a public key cannot sign";
}

}  // namespace
