/*
 * Builds RSA key pairs with OpenSSL and encodes each one in the forms the tests need. KeyOf looks
 * in a map and calls Make on a miss; Make generates the pair, turns it into DER through Der and
 * then into text through Base64. The signing, verifying and number functions work on the same
 * EVP_PKEY without the code under test, so their results serve as an independent reference.
 */
#include "test_keys.h"

#include <openssl/rsa.h>
#include <openssl/x509.h>

#include <map>
#include <stdexcept>
#include <utility>

namespace cryptotest {

namespace {

// Calls an i2d encoder with a pointer to null, which makes OpenSSL allocate the output. The bytes
// are copied, then the buffer goes back through OPENSSL_free, the match for that allocation.
template <class Encode>
std::vector<uint8_t> Der(Encode&& encode) {
  unsigned char* out = nullptr;
  const int length = encode(&out);
  if (length <= 0) throw std::runtime_error("DER encoding failed");
  std::vector<uint8_t> bytes(out, out + length);
  OPENSSL_free(out);
  return bytes;
}

EVP_PKEY* Generate(int bits, unsigned exponent) {
  EVP_PKEY_CTX* context = EVP_PKEY_CTX_new_from_name(nullptr, "RSA", nullptr);
  BIGNUM* e = BN_new();
  BN_set_word(e, exponent);
  EVP_PKEY* key = nullptr;
  if (EVP_PKEY_keygen_init(context) != 1 || EVP_PKEY_CTX_set_rsa_keygen_bits(context, bits) != 1 ||
      EVP_PKEY_CTX_set1_rsa_keygen_pubexp(context, e) != 1 || EVP_PKEY_keygen(context, &key) != 1) {
    throw std::runtime_error("key generation failed");
  }
  // The set1 call copied the exponent, so the number still belongs to this function.
  BN_free(e);
  EVP_PKEY_CTX_free(context);
  return key;
}

TestKey Make(int bits, unsigned exponent) {
  TestKey key;
  key.pkey = Generate(bits, exponent);
  key.publicDer = Der([&](unsigned char** out) { return i2d_PUBKEY(key.pkey, out); });
  key.privateDer = Der([&](unsigned char** out) { return i2d_PrivateKey(key.pkey, out); });
  key.publicKey = Base64(key.publicDer);
  key.privateKey = Base64(key.privateDer);
  key.publicPkcs1 = Base64(Der([&](unsigned char** out) { return i2d_PublicKey(key.pkey, out); }));
  PKCS8_PRIV_KEY_INFO* info = EVP_PKEY2PKCS8(key.pkey);
  key.privatePkcs8 = Base64(Der([&](unsigned char** out) { return i2d_PKCS8_PRIV_KEY_INFO(info, out); }));
  PKCS8_PRIV_KEY_INFO_free(info);
  return key;
}

}  // namespace

const TestKey& KeyOf(int bits, unsigned exponent) {
  // Kept to the end of the program; key generation is the slow part of these tests.
  static auto* const keys = new std::map<std::pair<int, unsigned>, TestKey>;
  auto it = keys->find({bits, exponent});
  // Make runs only on a miss. Map nodes do not move on insertion, so references returned earlier
  // stay valid while further keys are added.
  if (it == keys->end()) it = keys->emplace(std::pair{bits, exponent}, Make(bits, exponent)).first;
  return it->second;
}

std::string Base64(const std::vector<uint8_t>& bytes) {
  // Four characters per started group of three bytes, plus one for the NUL that EVP_EncodeBlock
  // writes: 2 bytes need 4 + 1 = 5, cut back to 4 below.
  std::string text(4 * ((bytes.size() + 2) / 3) + 1, '\0');
  const int length =
      EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), bytes.data(), static_cast<int>(bytes.size()));
  text.resize(static_cast<size_t>(length));
  return text;
}

std::vector<uint8_t> OpenSslSign(EVP_PKEY* key, const std::vector<uint8_t>& data) {
  EVP_MD_CTX* context = EVP_MD_CTX_new();
  size_t length = static_cast<size_t>(EVP_PKEY_get_size(key));
  std::vector<uint8_t> signature(length);
  if (EVP_DigestSignInit_ex(context, nullptr, "SHA1", nullptr, nullptr, key, nullptr) != 1 ||
      EVP_DigestSign(context, signature.data(), &length, data.data(), data.size()) != 1) {
    throw std::runtime_error("signing failed");
  }
  EVP_MD_CTX_free(context);
  signature.resize(length);
  return signature;
}

bool OpenSslVerify(EVP_PKEY* key, const std::vector<uint8_t>& data, const std::vector<uint8_t>& signature) {
  EVP_MD_CTX* context = EVP_MD_CTX_new();
  // Only a result of 1 counts as valid, so a mismatch and an OpenSSL error both give false.
  const bool valid = EVP_DigestVerifyInit_ex(context, nullptr, "SHA1", nullptr, nullptr, key, nullptr) == 1 &&
                     EVP_DigestVerify(context, signature.data(), signature.size(), data.data(), data.size()) == 1;
  EVP_MD_CTX_free(context);
  return valid;
}

std::vector<uint8_t> OpenSslNumber(EVP_PKEY* key, const char* name) {
  // Must start as null so that OpenSSL allocates the number, which is then freed here.
  // BN_num_bytes counts no leading zeros: 65537 becomes the three bytes 01 00 01.
  BIGNUM* number = nullptr;
  if (EVP_PKEY_get_bn_param(key, name, &number) != 1) throw std::runtime_error(std::string("no number ") + name);
  std::vector<uint8_t> bytes(static_cast<size_t>(BN_num_bytes(number)));
  BN_bn2bin(number, bytes.data());
  BN_free(number);
  return bytes;
}

}  // namespace cryptotest
