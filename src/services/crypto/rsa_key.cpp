/*
 * Turns big-endian key numbers into nettle's RSA structures and uses them to sign and verify SHA-1
 * digests. Both FromParts overloads load the numbers and let nettle prepare them, which also sets
 * the byte size that signing and verifying rely on, so a key exists only once that succeeded.
 * Signing and verifying hash the data first, then convert between GMP numbers and byte strings of
 * the modulus length. Their working state is local; the key numbers are only read.
 */
#include "services/crypto/rsa_key.h"

#include <gmp.h>
#include <nettle/bignum.h>
#include <nettle/rsa.h>
#include <nettle/sha1.h>

#include <array>
#include <utility>

#include "services/crypto/security_error.h"
#include "services/crypto/system_random.h"

namespace qv {

// Both structures are initialised even for a public key, so the destructor can clear both without
// asking which kind it holds. A member-wise copy would share GMP's memory and free it twice.
struct RsaKey::Numbers {
  Numbers() {
    rsa_public_key_init(&pub);
    rsa_private_key_init(&priv);
  }
  ~Numbers() {
    rsa_public_key_clear(&pub);
    rsa_private_key_clear(&priv);
  }
  Numbers(const Numbers&) = delete;
  Numbers& operator=(const Numbers&) = delete;

  rsa_public_key pub;
  rsa_private_key priv;  // empty for a public key
};

namespace {

void SetNumber(mpz_t number, const std::vector<uint8_t>& bigEndian) {
  nettle_mpz_set_str_256_u(number, bigEndian.size(), bigEndian.data());
}

std::vector<uint8_t> BytesOf(const mpz_t number) {
  // The size is counted without a sign byte, so 65537 gives the three bytes 01 00 01.
  std::vector<uint8_t> bytes(nettle_mpz_sizeinbase_256_u(number));
  nettle_mpz_get_str_256(bytes.size(), bytes.data(), number);
  return bytes;
}

std::array<uint8_t, SHA1_DIGEST_SIZE> Sha1Of(std::span<const uint8_t> data) {
  sha1_ctx context;
  sha1_init(&context);
  sha1_update(&context, data.size(), data.data());
  std::array<uint8_t, SHA1_DIGEST_SIZE> digest;
  sha1_digest(&context, digest.size(), digest.data());
  return digest;
}

// The blinding that keeps signing from leaking timing takes its random numbers from the system.
// A C callback cannot throw: a failure is noted and reported after the call.
struct SystemRandom {
  bool failed = false;

  static void Fill(void* context, size_t length, uint8_t* out) {
    auto* self = static_cast<SystemRandom*>(context);
    // The flag is never reset, so one failed fill among several still reaches SignSha1.
    if (!FillSystemRandom({out, length})) self->failed = true;
  }
};

// A GMP number freed with its scope.
struct Number {
  Number() { mpz_init(value); }
  ~Number() { mpz_clear(value); }
  Number(const Number&) = delete;
  Number& operator=(const Number&) = delete;
  mpz_t value;
};

}  // namespace

RsaKey::RsaKey(std::unique_ptr<Numbers> numbers, bool isPrivate)
    : numbers_(std::move(numbers)), is_private_(isPrivate) {}
// Defined here because unique_ptr needs the complete Numbers to delete it. A moved-from key holds
// no numbers, so it must not be asked for them.
RsaKey::~RsaKey() = default;
RsaKey::RsaKey(RsaKey&& other) noexcept = default;
RsaKey& RsaKey::operator=(RsaKey&& other) noexcept = default;

std::optional<RsaKey> RsaKey::FromParts(const RsaPublicKeyParts& parts) {
  auto numbers = std::make_unique<Numbers>();
  SetNumber(numbers->pub.n, parts.modulus);
  SetNumber(numbers->pub.e, parts.exponent);
  if (!rsa_public_key_prepare(&numbers->pub)) return std::nullopt;
  return RsaKey(std::move(numbers), false);
}

std::optional<RsaKey> RsaKey::FromParts(const RsaPrivateKeyParts& parts) {
  auto numbers = std::make_unique<Numbers>();
  SetNumber(numbers->pub.n, parts.modulus);
  SetNumber(numbers->pub.e, parts.publicExponent);
  SetNumber(numbers->priv.d, parts.privateExponent);
  SetNumber(numbers->priv.p, parts.prime1);
  SetNumber(numbers->priv.q, parts.prime2);
  SetNumber(numbers->priv.a, parts.exponent1);
  SetNumber(numbers->priv.b, parts.exponent2);
  SetNumber(numbers->priv.c, parts.coefficient);
  // The private size comes from the product of the primes. Comparing sizes rejects primes of the
  // wrong length but does not prove that they belong to this modulus; that shows only in SignSha1.
  if (!rsa_public_key_prepare(&numbers->pub) || !rsa_private_key_prepare(&numbers->priv) ||
      numbers->priv.size != numbers->pub.size)
    return std::nullopt;
  return RsaKey(std::move(numbers), true);
}

int RsaKey::bits() const { return static_cast<int>(mpz_sizeinbase(numbers_->pub.n, 2)); }

std::vector<uint8_t> RsaKey::modulus() const { return BytesOf(numbers_->pub.n); }

std::vector<uint8_t> RsaKey::publicExponent() const { return BytesOf(numbers_->pub.e); }

std::vector<uint8_t> RsaKey::SignSha1(std::span<const uint8_t> data) const {
  if (!is_private_) throw SecurityError("signing needs a private key");
  const auto digest = Sha1Of(data);
  SystemRandom random;
  Number signature;
  // The signing checks its result against the public key, so mismatched numbers fail here.
  const bool signedOk = rsa_sha1_sign_digest_tr(&numbers_->pub, &numbers_->priv, &random, &SystemRandom::Fill,
                                                digest.data(), signature.value) == 1;
  if (random.failed) throw SecurityError("no random numbers for RSA signing");
  if (!signedOk) throw SecurityError("RSA signing failed");
  // The conversion fills unused high bytes with zeros: with a 256-byte modulus, a signature number
  // of 255 bytes gets one leading zero. VerifySha1 depends on this fixed length.
  std::vector<uint8_t> bytes(numbers_->pub.size);
  nettle_mpz_get_str_256(bytes.size(), bytes.data(), signature.value);
  return bytes;
}

bool RsaKey::VerifySha1(std::span<const uint8_t> data, std::span<const uint8_t> signature) const {
  // A signature is exactly as long as the modulus.
  if (signature.size() != numbers_->pub.size) return false;
  Number number;
  nettle_mpz_set_str_256_u(number.value, signature.size(), signature.data());
  return rsa_sha1_verify_digest(&numbers_->pub, Sha1Of(data).data(), number.value) == 1;
}

}  // namespace qv
