/*
 * Implements the digest, cipher and signature calls as thin layers over nettle, the Base64 codec
 * and RsaKey. Both AES directions meet in AesEcb, which handles the padding and leaves the block
 * work to AesBlocks; text and Base64 are converted before or after it. Key texts pass from Base64
 * through the DER reader to RsaKey. Signing reads its key on each call, whereas signature checks
 * share one cached key behind a mutex.
 */
#include "services/crypto/game_security.h"

#include <nettle/aes.h>
#include <nettle/md5.h>
#include <nettle/nettle-meta.h>
#include <string.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <utility>

#include "services/crypto/base64.h"

namespace qv {

namespace {

constexpr size_t kAesBlock = AES_BLOCK_SIZE;

std::span<const uint8_t> AsBytes(std::string_view text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

std::string AsText(const std::vector<uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

std::vector<uint8_t> FromBase64(std::string_view text) {
  std::optional<std::vector<uint8_t>> bytes = Base64Decode(text);
  if (!bytes) throw SecurityError("the text is not Base64");
  return std::move(*bytes);
}

// The AES of a key's length, through nettle's generic cipher interface.
const nettle_cipher& AesFor(size_t keySize) {
  switch (keySize) {
    case AES128_KEY_SIZE:
      return nettle_aes128;
    case AES192_KEY_SIZE:
      return nettle_aes192;
    case AES256_KEY_SIZE:
      return nettle_aes256;
    default:
      throw SecurityError("the AES key must be 16, 24 or 32 bytes, not " + std::to_string(keySize));
  }
}

// Runs the blocks of `data` (a whole number of them) through AES under `key`, in place.
void AesBlocks(std::span<uint8_t> data, std::string_view key, bool encrypt) {
  // nettle's key functions take no length and read as many bytes as the chosen cipher needs, so
  // the cipher must come from this key's own size.
  const nettle_cipher& aes = AesFor(key.size());
  // Room for the largest schedule, aligned as nettle's own contexts are.
  alignas(aes256_ctx) uint8_t context[sizeof(aes256_ctx)];
  (encrypt ? aes.set_encrypt_key : aes.set_decrypt_key)(context, AsBytes(key).data());
  (encrypt ? aes.encrypt : aes.decrypt)(context, data.size(), data.data(), data.data());
  explicit_bzero(context, sizeof context);  // no key schedule left behind on the stack
}

// AES-ECB with PKCS#7 padding in either direction.
std::vector<uint8_t> AesEcb(std::span<const uint8_t> input, std::string_view key, bool encrypt) {
  AesFor(key.size());  // a bad key is reported before the input is looked at
  if (encrypt) {
    // 20 bytes get 12 bytes of value 12, giving 32; 16 bytes get a full extra block, so there is
    // always padding to remove. The vector starts out filled with the padding value and the input
    // is copied over its front.
    const size_t padding = kAesBlock - input.size() % kAesBlock;
    std::vector<uint8_t> output(input.size() + padding, static_cast<uint8_t>(padding));
    std::copy(input.begin(), input.end(), output.begin());
    AesBlocks(output, key, true);
    return output;
  }
  // The empty case must stop here: back() below needs a last byte, and encryption never produces
  // less than one block.
  if (input.empty() || input.size() % kAesBlock != 0) throw SecurityError("AES input must be a whole number of blocks");
  std::vector<uint8_t> output(input.begin(), input.end());
  AesBlocks(output, key, false);
  const uint8_t padding = output.back();
  // The range test comes first: with padding at most 16 and output at least 16 bytes, end() -
  // padding stays inside the buffer. A block ending in 03 03 03 loses three bytes, while one
  // ending in 02 03 03 is refused.
  if (padding == 0 || padding > kAesBlock ||
      !std::all_of(output.end() - padding, output.end(), [padding](uint8_t b) { return b == padding; }))
    throw SecurityError("AES padding is wrong (or the key is)");
  output.resize(output.size() - padding);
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
  // A miss reads the key unlocked, so a slow read does not hold up other threads. Two threads that
  // miss together may both read it, and the later one to store stays.
  std::shared_ptr<const RsaKey> Get(std::string_view text) {
    {
      const std::lock_guard lock(mutex_);
      if (key_ && text_ == text) return key_;
    }
    // A text that does not read throws here, before anything is stored, so the previous entry
    // survives.
    auto key = std::make_shared<const RsaKey>(
        RequireKey(GameSecurity::LoadRSAFromPublicKey(text), "the public key does not read"));
    const std::lock_guard lock(mutex_);
    // Text and key change under one lock, otherwise a lookup could match the new text and receive
    // the old key.
    text_ = text;
    key_ = key;
    return key;
  }

 private:
  std::mutex mutex_;
  std::string text_;
  std::shared_ptr<const RsaKey> key_;
};

// Never destroyed: checks on other threads may still run while the process exits.
PublicKeyCache& PublicKeys() {
  static PublicKeyCache* const cache = new PublicKeyCache;
  return *cache;
}

}  // namespace

std::string GameSecurity::ComputeStringMd5(std::string_view input) { return ComputeBytesMd5(AsBytes(input)); }

std::string GameSecurity::ComputeBytesMd5(std::span<const uint8_t> bytes) {
  md5_ctx context;
  md5_init(&context);
  md5_update(&context, bytes.size(), bytes.data());
  uint8_t digest[MD5_DIGEST_SIZE];
  md5_digest(&context, sizeof digest, digest);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string text(2 * sizeof digest, '0');
  for (size_t i = 0; i < sizeof digest; ++i) {
    // High half first: 0xA7 becomes "a7".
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
  // The returned shared_ptr lives until the end of this statement, so the key stays valid even
  // when another thread replaces the cache entry meanwhile.
  return PublicKeys().Get(publicKey)->VerifySha1(buffer, sign);
}

std::optional<RsaKey> GameSecurity::LoadRSAFromPublicKey(std::string_view publicKeyString) {
  // Two failures stay apart: FromBase64 throws for bad text, whereas bytes of another shape give
  // none, which RequireKey turns into an exception when checking a signature.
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
  // The four-iterator form compares lengths as well; the three-iterator one would read past a
  // shorter b.
  return std::equal(a.begin(), a.end(), b.begin(), b.end());
}

}  // namespace qv
