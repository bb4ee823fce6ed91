// RSA-1024 signature checks and AES throughput of GameSecurity against the same work done with
// direct calls of nettle, the library it uses, in turns ("ratio": GameSecurity over nettle);
// "openssl" is the same work through OpenSSL 3's EVP interfaces, for reference. Every side does
// what the project does per call: the key parsed once, digest and cipher fetched once;
// encryption output is Base64 text.
#include <benchmark/benchmark.h>
#include <nettle/aes.h>
#include <nettle/base64.h>
#include <nettle/bignum.h>
#include <nettle/rsa.h>
#include <nettle/sha1.h>
#include <openssl/evp.h>
#include <openssl/x509.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "services/crypto/base64.h"
#include "services/crypto/game_security.h"
#include "support/alternating.h"

namespace {

using Bytes = std::vector<uint8_t>;

// NettleAes and OpenSslAes use the 32 characters themselves as the 32 key bytes of AES-256; they
// are not decoded as hex digits.
const std::string kAesKey = "0123456789abcdef0123456789abcdef";

// One key pair in the form each side needs, with one message and its signature, so that all three
// sides check the same input.
struct RsaFixture {
  std::string publicKey;
  EVP_PKEY* key = nullptr;  // kept for the whole run
  // A C struct whose numbers point to GMP's heap memory: a copy shares that memory, so clearing
  // one copy would break the other.
  rsa_public_key nettleKey;
  Bytes message;
  Bytes signature;
};

// Carries one key number from OpenSSL to GMP as unsigned big-endian bytes, the order both calls
// use. `number` must be initialised already. Because bn starts as null, OpenSSL allocates it, and
// it has to be freed here.
void SetNumber(mpz_t number, EVP_PKEY* key, const char* name) {
  BIGNUM* bn = nullptr;
  EVP_PKEY_get_bn_param(key, name, &bn);
  Bytes bytes(static_cast<size_t>(BN_num_bytes(bn)));
  BN_bn2bin(bn, bytes.data());
  BN_free(bn);
  nettle_mpz_set_str_256_u(number, bytes.size(), bytes.data());
}

// Builds the fixture on the first call and returns the same one afterwards. The key is generated
// anew in each process, so its signature differs from run to run.
const RsaFixture& Rsa() {
  static const RsaFixture fixture = [] {
    RsaFixture f;
    EVP_PKEY* key = EVP_PKEY_Q_keygen(nullptr, nullptr, "RSA", size_t{1024});
    unsigned char* der = nullptr;
    // With der null, i2d_PUBKEY allocates the buffer itself and returns its length; the buffer
    // must go back through OPENSSL_free.
    const int length = i2d_PUBKEY(key, &der);
    f.publicKey = qv::Base64Encode(Bytes(der, der + length));
    OPENSSL_free(der);
    const std::string text(3000, 's');  // about one Base64 script payload
    f.message.assign(text.begin(), text.end());
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    // 1024 bits / 8 = 128 bytes, the length of an RSA signature under this key. EVP_DigestSign
    // reads size as the room available and writes back the length used.
    size_t size = 128;
    f.signature.resize(size);
    EVP_DigestSignInit_ex(context, nullptr, "SHA1", nullptr, nullptr, key, nullptr);
    EVP_DigestSign(context, f.signature.data(), &size, f.message.data(), f.message.size());
    EVP_MD_CTX_free(context);
    f.key = key;
    // The order matters: init makes n and e usable, SetNumber fills them, and prepare derives the
    // key's byte size from n, which the verification relies on.
    rsa_public_key_init(&f.nettleKey);
    SetNumber(f.nettleKey.n, key, "n");
    SetNumber(f.nettleKey.e, key, "e");
    rsa_public_key_prepare(&f.nettleKey);
    return f;
  }();
  return fixture;
}

// The baselines do the work the project does per call: the key parsed once, the digest and
// the cipher fetched once.
const EVP_MD* Sha1() {
  static const EVP_MD* const md = EVP_MD_fetch(nullptr, "SHA1", nullptr);
  return md;
}

const EVP_CIPHER* Aes256Ecb() {
  static const EVP_CIPHER* const cipher = EVP_CIPHER_fetch(nullptr, "AES-256-ECB", nullptr);
  return cipher;
}

bool OpenSslCheck(const RsaFixture& f, EVP_PKEY* key) {
  EVP_MD_CTX* context = EVP_MD_CTX_new();
  // Both calls can return 0 or a negative number on failure, so only exactly 1 counts as valid.
  const bool valid =
      EVP_DigestVerifyInit(context, nullptr, Sha1(), nullptr, key) == 1 &&
      EVP_DigestVerify(context, f.signature.data(), f.signature.size(), f.message.data(), f.message.size()) == 1;
  EVP_MD_CTX_free(context);
  return valid;
}

bool NettleCheck(const RsaFixture& f) {
  sha1_ctx hash;
  sha1_init(&hash);
  sha1_update(&hash, f.message.size(), f.message.data());
  uint8_t digest[SHA1_DIGEST_SIZE];
  sha1_digest(&hash, sizeof digest, digest);
  mpz_t signature;
  mpz_init(signature);
  nettle_mpz_set_str_256_u(signature, f.signature.size(), f.signature.data());
  // nettle checks a finished digest, not the message, hence the separate SHA-1 pass above.
  const bool valid = rsa_sha1_verify_digest(&f.nettleKey, digest, signature) == 1;
  mpz_clear(signature);
  return valid;
}

// AES-256-ECB with PKCS#7 padding straight through nettle.
Bytes NettleAes(const Bytes& input, bool encrypt) {
  aes256_ctx context;
  const auto* key = reinterpret_cast<const uint8_t*>(kAesKey.data());
  if (encrypt) {
    // Ranges from 1 to 16: input that already fills its blocks gets a whole extra one. 4096 bytes
    // give padding 16 and 4112 bytes out. The vector starts filled with the padding value, so
    // copying the input over its front leaves the padding at the end.
    const size_t padding = 16 - input.size() % 16;
    Bytes out(input.size() + padding, static_cast<uint8_t>(padding));
    std::copy(input.begin(), input.end(), out.begin());
    aes256_set_encrypt_key(&context, key);
    aes256_encrypt(&context, out.size(), out.data(), out.data());
    return out;
  }
  Bytes out(input.size());
  aes256_set_decrypt_key(&context, key);
  aes256_decrypt(&context, out.size(), out.data(), input.data());
  // The last byte tells how much padding to drop: 4112 bytes ending in 16 shrink to 4096. The
  // input must be non-empty, in whole 16-byte blocks and padded as above.
  out.resize(out.size() - out.back());
  return out;
}

std::string NettleBase64(const Bytes& bytes) {
  std::string text(BASE64_ENCODE_RAW_LENGTH(bytes.size()), '\0');
  base64_encode_raw(text.data(), bytes.size(), bytes.data());
  return text;
}

Bytes OpenSslAes(const Bytes& input, bool encrypt) {
  EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
  // The null before the direction flag is the IV, which ECB does not use.
  EVP_CipherInit_ex2(context, Aes256Ecb(), reinterpret_cast<const unsigned char*>(kAesKey.data()), nullptr,
                     encrypt ? 1 : 0, nullptr);
  // Room for one block more than the input, the most that padding can add when encrypting.
  Bytes out(input.size() + 16);
  int n1 = 0;
  int n2 = 0;
  EVP_CipherUpdate(context, out.data(), &n1, input.data(), static_cast<int>(input.size()));
  // Continues where the update stopped. Encrypting 4096 bytes gives n1 = 4096 and n2 = 16, the
  // padding block; decrypting removes the padding here, so the real length is known only after
  // this call.
  EVP_CipherFinal_ex(context, out.data() + n1, &n2);
  EVP_CIPHER_CTX_free(context);
  out.resize(static_cast<size_t>(n1 + n2));
  return out;
}

std::string OpenSslBase64(const Bytes& bytes) {
  // Four characters for every three bytes begun, plus one for the terminating zero that
  // EVP_EncodeBlock writes but leaves out of its result. For 4112 bytes that is 5485, cut to 5484
  // by the resize.
  std::string text(4 * ((bytes.size() + 2) / 3) + 1, '\0');
  text.resize(static_cast<size_t>(
      EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), bytes.data(), static_cast<int>(bytes.size()))));
  return text;
}

Bytes Plain(size_t size) { return Bytes(size, 'p'); }

// n calls of `f`, results kept alive.
template <class F>
std::function<void(int64_t)> Times(F f) {
  // Copies f into the returned function, but the lambdas passed in below capture by reference, so
  // the benchmark's locals must outlive the Alternate call.
  return [f](int64_t n) {
    for (int64_t i = 0; i < n; ++i) benchmark::DoNotOptimize(f());
  };
}

// GameSecurity receives the key as Base64 text on every call, while the other two sides receive it
// parsed, so whatever it does with that text counts in its time.
void BM_RSACheckSign(benchmark::State& state) {
  const RsaFixture& f = Rsa();
  qvbench::Alternate(
      state,
      {{"GameSecurity", Times([&] { return qv::GameSecurity::RSACheckSign(f.message, f.signature, f.publicKey); })},
       {"nettle", Times([&] { return NettleCheck(f); })},
       {"openssl", Times([&] { return OpenSslCheck(f, f.key); })}},
      50);
}

void BM_AESEncrypt(benchmark::State& state) {
  const Bytes input = Plain(static_cast<size_t>(state.range(0)));
  qvbench::Alternate(state,
                     {{"GameSecurity", Times([&] { return qv::GameSecurity::AESEncrypt(input, kAesKey); })},
                      {"nettle", Times([&] { return NettleBase64(NettleAes(input, true)); })},
                      {"openssl", Times([&] { return OpenSslBase64(OpenSslAes(input, true)); })}},
                     state.range(0) > (64 << 10) ? 2 : 100);
  state.SetBytesProcessed(state.iterations() * state.range(0) * 3);
}

void BM_AESDecrypt(benchmark::State& state) {
  // Made once, before the timing, and handed over as raw bytes, so no side decodes Base64 here,
  // unlike encryption, where the Base64 step is timed.
  const Bytes cipher = OpenSslAes(Plain(static_cast<size_t>(state.range(0))), true);
  qvbench::Alternate(state,
                     {{"GameSecurity", Times([&] { return qv::GameSecurity::AESDecrypt(cipher, kAesKey); })},
                      {"nettle", Times([&] { return NettleAes(cipher, false); })},
                      {"openssl", Times([&] { return OpenSslAes(cipher, false); })}},
                     state.range(0) > (64 << 10) ? 2 : 100);
  state.SetBytesProcessed(state.iterations() * state.range(0) * 3);
}

BENCHMARK(BM_RSACheckSign);
BENCHMARK(BM_AESEncrypt)->Arg(4 << 10)->Arg(1 << 20);
BENCHMARK(BM_AESDecrypt)->Arg(4 << 10)->Arg(1 << 20);

}  // namespace

BENCHMARK_MAIN();
