/*
 * Checks how the keys for script signing are made, written and read. GenerateScriptKeys gives an
 * RSA pair and a script key as text, WriteKeyFolder puts each in its own file, and ReadKeyFolder
 * returns them only if they are well formed and belong together. The refusal test writes good
 * keys, spoils one file and expects the read to throw.
 */
#include "tools/scriptsign/script_keys.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "services/crypto/game_security.h"
#include "support/engine_test.h"

namespace {

namespace fs = std::filesystem;
using qv::GameSecurity;
using qvsign::ScriptKeys;

// Also true for an empty text, so the length needs a check of its own.
bool IsUpperHex(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return std::isdigit(c) || (c >= 'A' && c <= 'F'); });
}

TEST(ScriptKeysTest, GeneratedKeysHaveTheShapesTheClientAndTheSignerRead) {
  const ScriptKeys keys = qvsign::GenerateScriptKeys();
  // 216 Base64 characters are 54 groups of four, which hold 162 bytes.
  EXPECT_EQ(keys.publicKey.size(), 216u) << "Base64 of the SubjectPublicKeyInfo of a 1024-bit key";
  const std::optional<qv::RsaKey> publicKey = GameSecurity::LoadRSAFromPublicKey(keys.publicKey);
  ASSERT_TRUE(publicKey.has_value());
  EXPECT_EQ(publicKey->bits(), 1024);
  const std::optional<qv::RsaKey> privateKey = GameSecurity::LoadRSAFromPrivateKey(keys.privateKey);
  ASSERT_TRUE(privateKey.has_value()) << "a PKCS#1 RSAPrivateKey";
  const std::vector<uint8_t> data{1, 2, 3};
  // The public key accepts what the private key signed, which shows that the two form one pair.
  EXPECT_TRUE(GameSecurity::RSACheckSign(data, privateKey->SignSha1(data), keys.publicKey));
  EXPECT_EQ(keys.scriptKey.size(), 32u);
  EXPECT_TRUE(IsUpperHex(keys.scriptKey)) << keys.scriptKey;

  // A second call must give new values, not repeat the first pair or script key.
  const ScriptKeys again = qvsign::GenerateScriptKeys();
  EXPECT_NE(again.publicKey, keys.publicKey);
  EXPECT_NE(again.scriptKey, keys.scriptKey);
}

class KeyFolderTest : public ::testing::Test {
 protected:
  // Made on the first call and then shared by the tests of the run, since making an RSA pair takes
  // time. It is const, so no test can alter it for the next.
  static const ScriptKeys& Keys() {
    static const ScriptKeys keys = qvsign::GenerateScriptKeys();
    return keys;
  }
  qvtest::TempDir temp_;
  // The parent folder build does not exist either, so writing has to create both levels.
  fs::path folder_ = temp_ / "build/keys";
};

TEST_F(KeyFolderTest, WrittenKeysReadBackAndThePrivateKeyIsTheOwnersOnly) {
  qvsign::WriteKeyFolder(folder_, Keys());
  const ScriptKeys read = qvsign::ReadKeyFolder(folder_);
  EXPECT_EQ(read.privateKey, Keys().privateKey);
  EXPECT_EQ(read.publicKey, Keys().publicKey);
  EXPECT_EQ(read.scriptKey, Keys().scriptKey);
  // The file ends in a newline that the reader drops, as the equal script keys above show.
  EXPECT_EQ(qvtest::ReadFile(folder_ / qvsign::kScriptKeyFile), Keys().scriptKey + "\n");
  // The mask keeps just the nine permission bits, which must come to 0600: read and write for the
  // owner, nothing for group and others.
  EXPECT_EQ(fs::status(folder_ / qvsign::kPrivateKeyFile).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(KeyFolderTest, WritingNeverReplacesKeysThatExist) {
  qvtest::WriteFile(folder_ / qvsign::kPublicKeyFile, "old public key");
  EXPECT_THROW(qvsign::WriteKeyFolder(folder_, Keys()), std::runtime_error);
  EXPECT_EQ(qvtest::ReadFile(folder_ / qvsign::kPublicKeyFile), "old public key");
  // Only the public key was in the way, yet the private key must not appear either, or half of a
  // new pair would lie beside an old key.
  EXPECT_FALSE(fs::exists(folder_ / qvsign::kPrivateKeyFile));
}

TEST_F(KeyFolderTest, AFolderWhoseKeysDoNotFitIsRefused) {
  // A good pair in itself, so its public key is valid alone; the mismatch shows only when it is
  // compared with the private key in the folder.
  const ScriptKeys other = qvsign::GenerateScriptKeys();
  const struct {
    const char* name;
    const char* file;
    std::string text;  // replaces the file; empty removes it
  } cases[] = {
      {"no script key file", qvsign::kScriptKeyFile, ""},
      {"script key in lower case", qvsign::kScriptKeyFile, "0123456789abcdef0123456789abcdef"},
      {"script key too short", qvsign::kScriptKeyFile, "0123456789ABCDEF"},
      {"public key of another pair", qvsign::kPublicKeyFile, other.publicKey},
      {"public key not Base64", qvsign::kPublicKeyFile, "not Base64!"},
      {"private key in place of the public key", qvsign::kPublicKeyFile, other.privateKey},
      {"private key not a key", qvsign::kPrivateKeyFile, "AAAA"},
  };
  for (const auto& c : cases) {
    // WriteKeyFolder throws when keys exist, so the folder has to go before each case.
    fs::remove_all(folder_);
    qvsign::WriteKeyFolder(folder_, Keys());
    if (c.text.empty()) {
      fs::remove(folder_ / c.file);
    } else {
      qvtest::WriteFile(folder_ / c.file, c.text);
    }
    EXPECT_THROW(qvsign::ReadKeyFolder(folder_), std::runtime_error) << c.name;
  }
}

}  // namespace
