// RSA-1024 signature checks and AES throughput of GameSecurity against the same work done with
// direct OpenSSL calls, the two sides in turns ("ratio": GameSecurity over OpenSSL). Both do what
// the project does per call: the key parsed once, digest and cipher fetched once; encryption
// output is Base64 text on both sides.
#include <benchmark/benchmark.h>
#include <openssl/evp.h>
#include <openssl/x509.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "services/crypto/base64.h"
#include "services/crypto/game_security.h"
#include "support/alternating.h"

namespace {

using Bytes = std::vector<uint8_t>;

const std::string kAesKey = "0123456789abcdef0123456789abcdef";

struct RsaFixture {
  std::string publicKey;
  Bytes message;
  Bytes signature;
};

const RsaFixture& Rsa() {
  static const RsaFixture fixture = [] {
    RsaFixture f;
    EVP_PKEY* key = EVP_PKEY_Q_keygen(nullptr, nullptr, "RSA", size_t{1024});
    unsigned char* der = nullptr;
    const int length = i2d_PUBKEY(key, &der);
    f.publicKey = qv::Base64Encode(Bytes(der, der + length));
    OPENSSL_free(der);
    const std::string text(3000, 's');  // about one Base64 script payload
    f.message.assign(text.begin(), text.end());
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    size_t size = 128;
    f.signature.resize(size);
    EVP_DigestSignInit_ex(context, nullptr, "SHA1", nullptr, nullptr, key, nullptr);
    EVP_DigestSign(context, f.signature.data(), &size, f.message.data(), f.message.size());
    EVP_MD_CTX_free(context);
    EVP_PKEY_free(key);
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
  const bool valid =
      EVP_DigestVerifyInit(context, nullptr, Sha1(), nullptr, key) == 1 &&
      EVP_DigestVerify(context, f.signature.data(), f.signature.size(), f.message.data(), f.message.size()) == 1;
  EVP_MD_CTX_free(context);
  return valid;
}

Bytes OpenSslAes(const Bytes& input, bool encrypt) {
  EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
  EVP_CipherInit_ex2(context, Aes256Ecb(), reinterpret_cast<const unsigned char*>(kAesKey.data()), nullptr,
                     encrypt ? 1 : 0, nullptr);
  Bytes out(input.size() + 16);
  int n1 = 0;
  int n2 = 0;
  EVP_CipherUpdate(context, out.data(), &n1, input.data(), static_cast<int>(input.size()));
  EVP_CipherFinal_ex(context, out.data() + n1, &n2);
  EVP_CIPHER_CTX_free(context);
  out.resize(static_cast<size_t>(n1 + n2));
  return out;
}

std::string OpenSslBase64(const Bytes& bytes) {
  std::string text(4 * ((bytes.size() + 2) / 3) + 1, '\0');
  text.resize(static_cast<size_t>(
      EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), bytes.data(), static_cast<int>(bytes.size()))));
  return text;
}

Bytes Plain(size_t size) { return Bytes(size, 'p'); }

// n calls of `f`, results kept alive.
template <class F>
std::function<void(int64_t)> Times(F f) {
  return [f](int64_t n) {
    for (int64_t i = 0; i < n; ++i) benchmark::DoNotOptimize(f());
  };
}

void BM_RSACheckSign(benchmark::State& state) {
  const RsaFixture& f = Rsa();
  const std::optional<qv::RsaKey> key = qv::GameSecurity::LoadRSAFromPublicKey(f.publicKey);
  qvbench::Alternate(
      state,
      {{"GameSecurity", Times([&] { return qv::GameSecurity::RSACheckSign(f.message, f.signature, f.publicKey); })},
       {"openssl", Times([&] { return OpenSslCheck(f, key->native()); })}},
      50);
}

void BM_AESEncrypt(benchmark::State& state) {
  const Bytes input = Plain(static_cast<size_t>(state.range(0)));
  qvbench::Alternate(state,
                     {{"GameSecurity", Times([&] { return qv::GameSecurity::AESEncrypt(input, kAesKey); })},
                      {"openssl", Times([&] { return OpenSslBase64(OpenSslAes(input, true)); })}},
                     state.range(0) > (64 << 10) ? 2 : 100);
  state.SetBytesProcessed(state.iterations() * state.range(0) * 2);
}

void BM_AESDecrypt(benchmark::State& state) {
  const Bytes cipher = OpenSslAes(Plain(static_cast<size_t>(state.range(0))), true);
  qvbench::Alternate(state,
                     {{"GameSecurity", Times([&] { return qv::GameSecurity::AESDecrypt(cipher, kAesKey); })},
                      {"openssl", Times([&] { return OpenSslAes(cipher, false); })}},
                     state.range(0) > (64 << 10) ? 2 : 100);
  state.SetBytesProcessed(state.iterations() * state.range(0) * 2);
}

BENCHMARK(BM_RSACheckSign);
BENCHMARK(BM_AESEncrypt)->Arg(4 << 10)->Arg(1 << 20);
BENCHMARK(BM_AESDecrypt)->Arg(4 << 10)->Arg(1 << 20);

}  // namespace

BENCHMARK_MAIN();
