// Feeds arbitrary bytes to the signed script file reader at each of its layers. The first byte
// is the mode, the rest the input:
//   0  raw: the input is the file (the signature check turns nearly all of it away)
//   1  signed: the input is the payload text, signed with the fuzzer's key, so Base64 and AES
//      decoding see it
//   2  encrypted and signed: the input is the plaintext, AES-encrypted and signed, so the gzip
//      reader sees it
//   3  written: the input is a script, written as a signed file; it must read back unchanged
// The key pair and the script key are made fresh at start-up.
#include <openssl/evp.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "lua/signed_script.h"
#include "services/crypto/base64.h"
#include "services/crypto/game_security.h"

namespace {

constexpr int kKeyBits = 1024;
constexpr const char* kScriptKey = "0123456789ABCDEF0123456789ABCDEF";

struct Keys {
  std::string publicKey;
  std::optional<qv::RsaKey> privateKey;
};

template <class Encode>
std::string Base64Der(Encode encode) {
  unsigned char* der = nullptr;
  const int length = encode(&der);
  if (length <= 0) __builtin_trap();
  std::string text = qv::Base64Encode({der, static_cast<size_t>(length)});
  OPENSSL_free(der);
  return text;
}

Keys MakeKeys() {
  EVP_PKEY* key = EVP_RSA_gen(kKeyBits);
  if (key == nullptr) __builtin_trap();
  Keys keys;
  keys.publicKey = Base64Der([&](unsigned char** out) { return i2d_PUBKEY(key, out); });
  keys.privateKey =
      qv::GameSecurity::LoadRSAFromPrivateKey(Base64Der([&](unsigned char** out) { return i2d_PrivateKey(key, out); }));
  EVP_PKEY_free(key);
  if (!keys.privateKey) __builtin_trap();
  return keys;
}

const Keys& TheKeys() {
  static const Keys keys = MakeKeys();
  return keys;
}

std::span<const uint8_t> Bytes(const std::string& text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// A signed script file around `payload`: length, signature, payload.
std::vector<uint8_t> SignedFile(const std::string& payload) {
  const std::vector<uint8_t> signature = TheKeys().privateKey->SignSha1(Bytes(payload));
  std::vector<uint8_t> file;
  for (int shift = 0; shift < 32; shift += 8) file.push_back(static_cast<uint8_t>(signature.size() >> shift));
  file.insert(file.end(), signature.begin(), signature.end());
  file.insert(file.end(), payload.begin(), payload.end());
  return file;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  TheKeys();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const std::span<const uint8_t> input(data + 1, size - 1);
  const qv::SignedScriptKeys keys{TheKeys().publicKey, kScriptKey};
  switch (data[0] & 3) {
    case 0:
      qv::OpenSignedScript("fuzz", input, keys);
      break;
    case 1:
      qv::OpenSignedScript("fuzz", SignedFile(std::string(input.begin(), input.end())), keys);
      break;
    case 2:
      qv::OpenSignedScript("fuzz", SignedFile(qv::GameSecurity::AESEncrypt(input, kScriptKey)), keys);
      break;
    default: {
      const std::optional<std::vector<uint8_t>> script =
          qv::OpenSignedScript("fuzz", qv::WriteSignedScript(input, *TheKeys().privateKey, kScriptKey), keys);
      if (!script || !std::equal(script->begin(), script->end(), input.begin(), input.end())) __builtin_trap();
      break;
    }
  }
  return 0;
}
