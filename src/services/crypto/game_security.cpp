#include "services/crypto/game_security.h"

#include <openssl/err.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <utility>

#include "engine/stress/stress.h"
#include "services/crypto/base64.h"
#include "services/crypto/detail/openssl_ptr.h"

namespace qv {

namespace {

using detail::Checked;

constexpr size_t kAesBlock = 16;
// EVP counts bytes in int; longer input goes through in slices (a few bytes in the stress
// build, which EVP buffers up to whole blocks).
constexpr size_t kMaxSlice = engine::IoChunk(size_t{1} << 30);

std::span<const uint8_t> AsBytes(std::string_view text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

std::string AsText(const std::vector<uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

std::vector<uint8_t> FromBase64(std::string_view text) {
  std::optional<std::vector<uint8_t>> bytes = Base64Decode(text);
  if (!bytes) throw SecurityError("the text is not Base64");
  return std::move(*bytes);
}

const EVP_CIPHER* AesEcbFor(size_t keySize) {
  // Fetched once and kept for the process, like the digests.
  static const EVP_CIPHER* const aes128 = Checked(EVP_CIPHER_fetch(nullptr, "AES-128-ECB", nullptr), "AES-128-ECB");
  static const EVP_CIPHER* const aes192 = Checked(EVP_CIPHER_fetch(nullptr, "AES-192-ECB", nullptr), "AES-192-ECB");
  static const EVP_CIPHER* const aes256 = Checked(EVP_CIPHER_fetch(nullptr, "AES-256-ECB", nullptr), "AES-256-ECB");
  switch (keySize) {
    case 16:
      return aes128;
    case 24:
      return aes192;
    case 32:
      return aes256;
    default:
      throw SecurityError("the AES key must be 16, 24 or 32 bytes, not " + std::to_string(keySize));
  }
}

// AES-ECB with PKCS#7 padding in either direction.
std::vector<uint8_t> AesEcb(std::span<const uint8_t> input, std::string_view key, bool encrypt) {
  const EVP_CIPHER* cipher = AesEcbFor(key.size());
  if (!encrypt && (input.empty() || input.size() % kAesBlock != 0)) {
    throw SecurityError("AES input must be a whole number of blocks");
  }
  const detail::CipherContextPtr context(Checked(EVP_CIPHER_CTX_new(), "EVP_CIPHER_CTX_new"));
  if (EVP_CipherInit_ex2(context.get(), cipher, AsBytes(key).data(), nullptr, encrypt ? 1 : 0, nullptr) != 1) {
    ERR_clear_error();
    throw SecurityError("AES set-up failed");
  }
  std::vector<uint8_t> output(input.size() + kAesBlock);
  size_t used = 0;
  while (!input.empty()) {
    const auto slice = input.first(std::min(input.size(), kMaxSlice));
    int written = 0;
    if (EVP_CipherUpdate(context.get(), output.data() + used, &written, slice.data(), static_cast<int>(slice.size())) !=
        1) {
      ERR_clear_error();
      throw SecurityError("AES failed");
    }
    used += static_cast<size_t>(written);
    input = input.subspan(slice.size());
  }
  int written = 0;
  if (EVP_CipherFinal_ex(context.get(), output.data() + used, &written) != 1) {
    ERR_clear_error();
    throw SecurityError("AES padding is wrong (or the key is)");
  }
  output.resize(used + static_cast<size_t>(written));
  return output;
}

std::vector<uint8_t> Decrypt(std::span<const uint8_t> bytes, std::string_view key, bool isFromBase64) {
  if (!isFromBase64) return AesEcb(bytes, key, false);
  const std::vector<uint8_t> cipherText =
      FromBase64(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  return AesEcb(cipherText, key, false);
}

RsaKey RequireKey(std::optional<RsaKey> key, const char* what) {
  if (!key) throw SecurityError(what);
  return std::move(*key);
}

// The last public key text that read, with its key: the script loader checks every file
// against the same key, and reading it costs as much as the check itself.
class PublicKeyCache {
 public:
  std::shared_ptr<const RsaKey> Get(std::string_view text) {
    {
      const std::lock_guard lock(mutex_);
      if (key_ && text_ == text) return key_;
    }
    auto key = std::make_shared<const RsaKey>(
        RequireKey(GameSecurity::LoadRSAFromPublicKey(text), "the public key does not read"));
    const std::lock_guard lock(mutex_);
    text_ = text;
    key_ = key;
    return key;
  }

 private:
  std::mutex mutex_;
  std::string text_;
  std::shared_ptr<const RsaKey> key_;
};

// Never destroyed: a key freed after OpenSSL's own exit handler has run would crash.
PublicKeyCache& PublicKeys() {
  static PublicKeyCache* const cache = new PublicKeyCache;
  return *cache;
}

}  // namespace

std::string GameSecurity::ComputeStringMd5(std::string_view input) { return ComputeBytesMd5(AsBytes(input)); }

std::string GameSecurity::ComputeBytesMd5(std::span<const uint8_t> bytes) {
  static const EVP_MD* const md5 = detail::FetchDigest("MD5");
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, md5, nullptr) != 1) {
    ERR_clear_error();
    throw SecurityError("MD5 failed");
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string text(2 * length, '0');
  for (unsigned int i = 0; i < length; ++i) {
    text[2 * i] = kHex[digest[i] >> 4];
    text[2 * i + 1] = kHex[digest[i] & 15];
  }
  return text;
}

std::string GameSecurity::AESEncrypt(std::string_view encryptText, std::string_view key) {
  return AESEncrypt(AsBytes(encryptText), key);
}

std::string GameSecurity::AESEncrypt(std::span<const uint8_t> encryptBytes, std::string_view key) {
  return Base64Encode(AesEcb(encryptBytes, key, true));
}

std::vector<uint8_t> GameSecurity::AESDecrypt(std::span<const uint8_t> decryptBytes, std::string_view key,
                                              bool isFromBase64) {
  return Decrypt(decryptBytes, key, isFromBase64);
}

std::vector<uint8_t> GameSecurity::AESDecrypt(std::string_view decryptText, std::string_view key) {
  return Decrypt(AsBytes(decryptText), key, true);
}

std::string GameSecurity::AESDecryptToString(std::span<const uint8_t> decryptBytes, std::string_view key,
                                             bool isFromBase64) {
  return AsText(Decrypt(decryptBytes, key, isFromBase64));
}

std::string GameSecurity::AESDecryptToString(std::string_view decryptText, std::string_view key) {
  return AsText(Decrypt(AsBytes(decryptText), key, true));
}

std::vector<uint8_t> GameSecurity::RSASignData(std::span<const uint8_t> buffer, std::string_view privateKey) {
  return RequireKey(LoadRSAFromPrivateKey(privateKey), "the private key does not read").SignSha1(buffer);
}

bool GameSecurity::RSACheckSign(std::span<const uint8_t> buffer, std::span<const uint8_t> sign,
                                std::string_view publicKey) {
  return PublicKeys().Get(publicKey)->VerifySha1(buffer, sign);
}

std::optional<RsaKey> GameSecurity::LoadRSAFromPublicKey(std::string_view publicKeyString) {
  const std::optional<RsaPublicKeyParts> parts = ReadRsaPublicKeyDer(FromBase64(publicKeyString));
  if (!parts) return std::nullopt;
  return RsaKey::FromParts(*parts);
}

std::optional<RsaKey> GameSecurity::LoadRSAFromPrivateKey(std::string_view privateKey) {
  const std::optional<RsaPrivateKeyParts> parts = ReadRsaPrivateKeyDer(FromBase64(privateKey));
  if (!parts) return std::nullopt;
  return RsaKey::FromParts(*parts);
}

bool GameSecurity::CompareByteArrays(std::span<const uint8_t> a, std::span<const uint8_t> b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end());
}

}  // namespace qv
