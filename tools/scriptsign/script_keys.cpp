/*
 * Makes an RSA key pair and a random script key, stores them as one-line text files and reads them
 * back. GenerateScriptKeys and ReadKeyFolder both finish with CheckKeys, so the keys they return
 * have been parsed, matched as a pair and checked for format. WriteKeyFolder does not repeat that
 * check; it expects keys that already passed. Failures detected here leave through Fail as
 * std::runtime_error.
 */
#include "tools/scriptsign/script_keys.h"

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <openssl/x509.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "lua/signed_script.h"
#include "services/crypto/base64.h"
#include "services/crypto/game_security.h"

namespace qvsign {

namespace fs = std::filesystem;

namespace {

// Lets PkeyPtr release the OpenSSL key on each way out, including when Fail throws during
// encoding.
struct PkeyFree {
  void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
using PkeyPtr = std::unique_ptr<EVP_PKEY, PkeyFree>;

[[noreturn]] void Fail(const std::string& what) {
  // OpenSSL queues errors per thread; emptying the queue keeps this failure from being mistaken
  // for one of a later call.
  ERR_clear_error();
  throw std::runtime_error(what);
}

template <class Encode>
std::string Base64Der(Encode&& encode, const char* what) {
  // Must start null: the i2d functions then allocate the buffer themselves and return its length,
  // and the caller frees it with OPENSSL_free. A non-null pointer would be taken as a buffer to
  // write into.
  unsigned char* der = nullptr;
  const int length = encode(&der);
  if (length <= 0) Fail(std::string("OpenSSL could not encode the ") + what);
  const std::string text = qv::Base64Encode({der, static_cast<size_t>(length)});
  OPENSSL_free(der);
  return text;
}

std::string NewScriptKey() {
  // Half as many bytes as characters, since each byte becomes two hexadecimal digits: 0xA7 gives
  // 10 and 7, written "A7".
  std::array<unsigned char, qv::kScriptKeyLength / 2> random{};
  if (RAND_bytes(random.data(), static_cast<int>(random.size())) != 1) Fail("OpenSSL has no random bytes");
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string key;
  for (unsigned char byte : random) {
    key += kHex[byte >> 4];
    key += kHex[byte & 15];
  }
  return key;
}

// Lower-case digits are refused, so "A7" may appear in a key but "a7" may not.
bool IsScriptKey(std::string_view key) {
  return key.size() == qv::kScriptKeyLength &&
         std::all_of(key.begin(), key.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); });
}

// The key texts must read the way the client and the signer read them; a mismatch would give
// script files that the client refuses without a word.
void CheckKeys(const ScriptKeys& keys) {
  // The loaders fail in two ways: bad Base64 throws SecurityError, while a wrong key structure
  // leaves the optional empty. Both must be ruled out before the keys are dereferenced below.
  std::optional<qv::RsaKey> privateKey;
  std::optional<qv::RsaKey> publicKey;
  try {
    privateKey = qv::GameSecurity::LoadRSAFromPrivateKey(keys.privateKey);
    publicKey = qv::GameSecurity::LoadRSAFromPublicKey(keys.publicKey);
  } catch (const qv::SecurityError& e) {
    Fail(std::string("a key is not Base64: ") + e.what());
  }
  if (!privateKey) Fail("the private key is not a DER PKCS#1 RSAPrivateKey of the accepted shape");
  if (!publicKey) Fail("the public key is not a DER SubjectPublicKeyInfo of the accepted shape");
  static constexpr uint8_t kProbe[] = {'p', 'r', 'o', 'b', 'e'};
  // A signature made with the private key verifies under its own public key, so this catches two
  // valid keys from different pairs.
  if (!publicKey->VerifySha1(kProbe, privateKey->SignSha1(kProbe))) Fail("the public key is not the private key's");
  if (!IsScriptKey(keys.scriptKey)) Fail("the script key is not 32 upper-case hexadecimal characters");
}

std::string ReadLine(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) Fail("cannot read " + file.string());
  std::ostringstream text;
  text << in.rdbuf();
  // Trailing line ends are dropped because WriteLine adds one and an editor may leave "\r\n";
  // spaces and inner line breaks stay.
  std::string line = text.str();
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
  return line;
}

void WriteLine(const fs::path& file, const std::string& text) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << text << '\n';
  // Buffered text may not reach the file until close, so the stream is tested afterwards to catch
  // a late write error.
  out.close();
  if (!out) Fail("cannot write " + file.string());
}

}  // namespace

ScriptKeys GenerateScriptKeys(int bits) {
  const PkeyPtr key(EVP_PKEY_Q_keygen(nullptr, nullptr, "RSA", static_cast<size_t>(bits)));
  if (!key) Fail("OpenSSL could not make an RSA key of " + std::to_string(bits) + " bits");
  ScriptKeys keys;
  // For an RSA key, i2d_PrivateKey writes the PKCS#1 RSAPrivateKey the signer reads.
  keys.privateKey = Base64Der([&](unsigned char** out) { return i2d_PrivateKey(key.get(), out); }, "private key");
  keys.publicKey = Base64Der([&](unsigned char** out) { return i2d_PUBKEY(key.get(), out); }, "public key");
  keys.scriptKey = NewScriptKey();
  CheckKeys(keys);
  return keys;
}

void WriteKeyFolder(const fs::path& folder, const ScriptKeys& keys) {
  // All three names are tested before anything is written, so even one leftover file stops the
  // call with the folder untouched.
  for (const char* name : {kPrivateKeyFile, kPublicKeyFile, kScriptKeyFile}) {
    if (fs::exists(folder / name)) Fail((folder / name).string() + " exists already; remove the old keys first");
  }
  std::error_code error;
  fs::create_directories(folder, error);
  if (error) Fail("cannot create " + folder.string() + ": " + error.message());
  // The private key file is made empty and closed to its owner before the key goes in.
  const fs::path privateFile = folder / kPrivateKeyFile;
  WriteLine(privateFile, "");
  fs::permissions(privateFile, fs::perms::owner_read | fs::perms::owner_write, error);
  if (error) Fail("cannot restrict " + privateFile.string() + ": " + error.message());
  // Reopening truncates the existing file and keeps its permissions; deleting and recreating it
  // here would lose the restriction.
  WriteLine(privateFile, keys.privateKey);
  WriteLine(folder / kPublicKeyFile, keys.publicKey);
  WriteLine(folder / kScriptKeyFile, keys.scriptKey);
}

ScriptKeys ReadKeyFolder(const fs::path& folder) {
  // The values follow the field order of ScriptKeys and are read left to right, so a missing
  // private key file is reported first.
  ScriptKeys keys{ReadLine(folder / kPrivateKeyFile), ReadLine(folder / kPublicKeyFile),
                  ReadLine(folder / kScriptKeyFile)};
  CheckKeys(keys);
  return keys;
}

}  // namespace qvsign
