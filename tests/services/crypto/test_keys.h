// RSA key pairs made by OpenSSL for the crypto tests, with their Base64 DER texts in the forms
// the key readers take and refuse. Keys are generated per test program, never stored.
#pragma once

#include <openssl/evp.h>

#include <cstdint>
#include <string>
#include <vector>

namespace cryptotest {

struct TestKey {
  EVP_PKEY* pkey = nullptr;         // kept for the whole program
  std::vector<uint8_t> publicDer;   // SubjectPublicKeyInfo
  std::vector<uint8_t> privateDer;  // PKCS#1 RSAPrivateKey
  std::string publicKey;            // Base64 of publicDer
  std::string privateKey;           // Base64 of privateDer
  std::string publicPkcs1;          // Base64 of a bare RSAPublicKey
  std::string privatePkcs8;         // Base64 of a PKCS#8 PrivateKeyInfo
};

// The key of `bits` with public exponent `exponent`, made on first use.
const TestKey& KeyOf(int bits, unsigned exponent = 65537);

std::string Base64(const std::vector<uint8_t>& bytes);

// RSASSA-PKCS1-v1_5 with SHA-1 straight through OpenSSL.
std::vector<uint8_t> OpenSslSign(EVP_PKEY* key, const std::vector<uint8_t>& data);
bool OpenSslVerify(EVP_PKEY* key, const std::vector<uint8_t>& data, const std::vector<uint8_t>& signature);
// One of the key's numbers as OpenSSL holds it ("n", "e", ...), big-endian without leading zeros.
std::vector<uint8_t> OpenSslNumber(EVP_PKEY* key, const char* name);

}  // namespace cryptotest
