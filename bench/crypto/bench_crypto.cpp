// RSA-1024 signature checks and AES throughput of GameSecurity against the same work done with
// direct OpenSSL calls. Both sides start from the same inputs: a Base64 key text for RSA, raw
// bytes (and Base64 output for encryption) for AES.
#include <benchmark/benchmark.h>
#include <openssl/evp.h>
#include <openssl/x509.h>

#include <string>
#include <vector>

#include "services/crypto/base64.h"
#include "services/crypto/game_security.h"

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

bool OpenSslCheck(const RsaFixture& f) {
  Bytes der(f.publicKey.size());
  const int length = EVP_DecodeBlock(der.data(), reinterpret_cast<const unsigned char*>(f.publicKey.data()),
                                     static_cast<int>(f.publicKey.size()));
  const unsigned char* p = der.data();
  EVP_PKEY* key = d2i_PUBKEY(nullptr, &p, length);
  EVP_MD_CTX* context = EVP_MD_CTX_new();
  const bool valid =
      EVP_DigestVerifyInit_ex(context, nullptr, "SHA1", nullptr, nullptr, key, nullptr) == 1 &&
      EVP_DigestVerify(context, f.signature.data(), f.signature.size(), f.message.data(), f.message.size()) == 1;
  EVP_MD_CTX_free(context);
  EVP_PKEY_free(key);
  return valid;
}

Bytes OpenSslAes(const Bytes& input, bool encrypt) {
  EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
  EVP_CipherInit_ex2(context, EVP_aes_256_ecb(), reinterpret_cast<const unsigned char*>(kAesKey.data()), nullptr,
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

void BM_GameSecurity_RSACheckSign(benchmark::State& state) {
  const RsaFixture& f = Rsa();
  for (auto _ : state) benchmark::DoNotOptimize(qv::GameSecurity::RSACheckSign(f.message, f.signature, f.publicKey));
  state.counters["checks/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_OpenSsl_RSACheckSign(benchmark::State& state) {
  const RsaFixture& f = Rsa();
  for (auto _ : state) benchmark::DoNotOptimize(OpenSslCheck(f));
  state.counters["checks/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// The verification alone, the key parsed once: the floor under both checks above.
void BM_OpenSsl_VerifyOnly(benchmark::State& state) {
  const RsaFixture& f = Rsa();
  std::optional<qv::RsaKey> key = qv::GameSecurity::LoadRSAFromPublicKey(f.publicKey);
  for (auto _ : state) {
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    EVP_DigestVerifyInit_ex(context, nullptr, "SHA1", nullptr, nullptr, key->native(), nullptr);
    benchmark::DoNotOptimize(
        EVP_DigestVerify(context, f.signature.data(), f.signature.size(), f.message.data(), f.message.size()));
    EVP_MD_CTX_free(context);
  }
  state.counters["checks/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_GameSecurity_AESEncrypt(benchmark::State& state) {
  const Bytes input = Plain(static_cast<size_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(qv::GameSecurity::AESEncrypt(input, kAesKey));
  state.SetBytesProcessed(state.iterations() * state.range(0));
}

void BM_OpenSsl_AESEncrypt(benchmark::State& state) {
  const Bytes input = Plain(static_cast<size_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(OpenSslBase64(OpenSslAes(input, true)));
  state.SetBytesProcessed(state.iterations() * state.range(0));
}

void BM_GameSecurity_AESDecrypt(benchmark::State& state) {
  const Bytes cipher = OpenSslAes(Plain(static_cast<size_t>(state.range(0))), true);
  for (auto _ : state) benchmark::DoNotOptimize(qv::GameSecurity::AESDecrypt(cipher, kAesKey));
  state.SetBytesProcessed(state.iterations() * state.range(0));
}

void BM_OpenSsl_AESDecrypt(benchmark::State& state) {
  const Bytes cipher = OpenSslAes(Plain(static_cast<size_t>(state.range(0))), true);
  for (auto _ : state) benchmark::DoNotOptimize(OpenSslAes(cipher, false));
  state.SetBytesProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_GameSecurity_RSACheckSign);
BENCHMARK(BM_OpenSsl_RSACheckSign);
BENCHMARK(BM_OpenSsl_VerifyOnly);
BENCHMARK(BM_GameSecurity_AESEncrypt)->Arg(4 << 10)->Arg(1 << 20);
BENCHMARK(BM_OpenSsl_AESEncrypt)->Arg(4 << 10)->Arg(1 << 20);
BENCHMARK(BM_GameSecurity_AESDecrypt)->Arg(4 << 10)->Arg(1 << 20);
BENCHMARK(BM_OpenSsl_AESDecrypt)->Arg(4 << 10)->Arg(1 << 20);

}  // namespace

BENCHMARK_MAIN();
