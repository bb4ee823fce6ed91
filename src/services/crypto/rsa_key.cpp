#include "services/crypto/rsa_key.h"

#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/err.h>
#include <openssl/param_build.h>

#include <utility>

#include "services/crypto/detail/openssl_ptr.h"

namespace qv {

namespace {

using detail::Checked;
using BignumPtr = detail::OpenSslPtr<BIGNUM, BN_free>;
using ParamBuilderPtr = detail::OpenSslPtr<OSSL_PARAM_BLD, OSSL_PARAM_BLD_free>;
using ParamsPtr = detail::OpenSslPtr<OSSL_PARAM, OSSL_PARAM_free>;

struct NamedNumber {
  const char* name;
  const std::vector<uint8_t>& value;
};

const EVP_MD* Sha1() {
  static const EVP_MD* const digest = detail::FetchDigest("SHA1");
  return digest;
}

// Builds an RSA key from its numbers; null when OpenSSL refuses them.
detail::PkeyPtr Import(std::initializer_list<NamedNumber> numbers, int selection) {
  const ParamBuilderPtr builder(Checked(OSSL_PARAM_BLD_new(), "OSSL_PARAM_BLD_new"));
  // The builder refers to the numbers until the parameters are made.
  std::vector<BignumPtr> held;
  held.reserve(numbers.size());
  for (const NamedNumber& number : numbers) {
    held.emplace_back(
        Checked(BN_bin2bn(number.value.data(), static_cast<int>(number.value.size()), nullptr), "BN_bin2bn"));
    if (!OSSL_PARAM_BLD_push_BN(builder.get(), number.name, held.back().get())) {
      throw SecurityError("OSSL_PARAM_BLD_push_BN");
    }
  }
  const ParamsPtr params(Checked(OSSL_PARAM_BLD_to_param(builder.get()), "OSSL_PARAM_BLD_to_param"));
  const detail::PkeyContextPtr context(
      Checked(EVP_PKEY_CTX_new_from_name(nullptr, "RSA", nullptr), "EVP_PKEY_CTX_new_from_name"));
  EVP_PKEY* key = nullptr;
  if (EVP_PKEY_fromdata_init(context.get()) != 1 ||
      EVP_PKEY_fromdata(context.get(), &key, selection, params.get()) != 1) {
    ERR_clear_error();
    return nullptr;
  }
  return detail::PkeyPtr(key);
}

}  // namespace

std::optional<RsaKey> RsaKey::FromParts(const RsaPublicKeyParts& parts) {
  detail::PkeyPtr key =
      Import({{OSSL_PKEY_PARAM_RSA_N, parts.modulus}, {OSSL_PKEY_PARAM_RSA_E, parts.exponent}}, EVP_PKEY_PUBLIC_KEY);
  if (!key) return std::nullopt;
  return RsaKey(key.release(), false);
}

std::optional<RsaKey> RsaKey::FromParts(const RsaPrivateKeyParts& parts) {
  detail::PkeyPtr key = Import({{OSSL_PKEY_PARAM_RSA_N, parts.modulus},
                                {OSSL_PKEY_PARAM_RSA_E, parts.publicExponent},
                                {OSSL_PKEY_PARAM_RSA_D, parts.privateExponent},
                                {OSSL_PKEY_PARAM_RSA_FACTOR1, parts.prime1},
                                {OSSL_PKEY_PARAM_RSA_FACTOR2, parts.prime2},
                                {OSSL_PKEY_PARAM_RSA_EXPONENT1, parts.exponent1},
                                {OSSL_PKEY_PARAM_RSA_EXPONENT2, parts.exponent2},
                                {OSSL_PKEY_PARAM_RSA_COEFFICIENT1, parts.coefficient}},
                               EVP_PKEY_KEYPAIR);
  if (!key) return std::nullopt;
  return RsaKey(key.release(), true);
}

RsaKey::~RsaKey() { EVP_PKEY_free(key_); }

RsaKey::RsaKey(RsaKey&& other) noexcept : key_(std::exchange(other.key_, nullptr)), is_private_(other.is_private_) {}

RsaKey& RsaKey::operator=(RsaKey&& other) noexcept {
  if (this != &other) {
    EVP_PKEY_free(key_);
    key_ = std::exchange(other.key_, nullptr);
    is_private_ = other.is_private_;
  }
  return *this;
}

int RsaKey::bits() const { return EVP_PKEY_get_bits(key_); }

std::vector<uint8_t> RsaKey::SignSha1(std::span<const uint8_t> data) const {
  if (!is_private_) throw SecurityError("signing needs a private key");
  const detail::DigestContextPtr context(Checked(EVP_MD_CTX_new(), "EVP_MD_CTX_new"));
  std::vector<uint8_t> signature(static_cast<size_t>(EVP_PKEY_get_size(key_)));
  size_t length = signature.size();
  if (EVP_DigestSignInit(context.get(), nullptr, Sha1(), nullptr, key_) != 1 ||
      EVP_DigestSign(context.get(), signature.data(), &length, data.data(), data.size()) != 1) {
    ERR_clear_error();
    throw SecurityError("RSA signing failed");
  }
  signature.resize(length);
  return signature;
}

bool RsaKey::VerifySha1(std::span<const uint8_t> data, std::span<const uint8_t> signature) const {
  const detail::DigestContextPtr context(Checked(EVP_MD_CTX_new(), "EVP_MD_CTX_new"));
  const bool valid = EVP_DigestVerifyInit(context.get(), nullptr, Sha1(), nullptr, key_) == 1 &&
                     EVP_DigestVerify(context.get(), signature.data(), signature.size(), data.data(), data.size()) == 1;
  // A bad signature leaves reasons in this thread's error queue; nobody asks for them.
  if (!valid) ERR_clear_error();
  return valid;
}

}  // namespace qv
